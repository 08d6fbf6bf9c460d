#pragma once
// The ERP's main window as the host stand-in shows it: a menu item and a
// button that open the cash-flow report.
#include <QMainWindow>

namespace veska::host {

class HostSession;

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    HostWindow(HostSession& session, bool modal, QWidget* parent = nullptr);

private:
    HostSession& session_;
    bool modal_;
};

} // namespace veska::host
