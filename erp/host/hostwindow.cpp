/*
 * Lays out a small main window in its constructor and routes both ways of opening the report
 * through one lambda to the session, which is held by reference and so must outlive the window.
 */
#include "hostwindow.h"

#include "hostsession.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace veska::host {

HostWindow::HostWindow(HostSession& session, bool modal, QWidget* parent)
    : QMainWindow(parent), session_(session), modal_(modal) {
    setObjectName(QStringLiteral("HostWindow"));
    setWindowTitle(QStringLiteral("VESKA ERP"));
    QMenu* finance = menuBar()->addMenu(QStringLiteral("&Financeiro"));
    QAction* report = finance->addAction(QStringLiteral("&Fluxo de Caixa..."));
    report->setObjectName(QStringLiteral("actionFluxoCaixa"));
    finance->addSeparator();
    QAction* quit = finance->addAction(QStringLiteral("Sai&r"));
    // Closing the last window ends Qt's event loop by default, so exec() in main() returns without
    // a separate quit().
    connect(quit, &QAction::triggered, this, &QWidget::close);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* title =
        new QLabel(QStringLiteral("<b>VESKA - Sistemas Corporativos</b><br>"
                                  "Ambiente de demonstração do relatório de fluxo de caixa"),
                   central);
    layout->addWidget(title);
    auto* button = new QPushButton(QStringLiteral("Relatório Fluxo de Caixa"), central);
    button->setObjectName(QStringLiteral("btnFluxoCaixa"));
    button->setMinimumHeight(36);
    layout->addWidget(button);
    layout->addStretch();
    setCentralWidget(central);
    // Read once, from the session main() has already opened; a later change of the parameter does
    // not show.
    statusBar()->showMessage(session_.database().paramValue(QStringLiteral("SERVER NAME")));
    resize(520, 240);

    auto open = [this] { session_.openReport(modal_); };
    // With this as the context, both connections go when the window does, so the lambda never runs
    // on a destroyed one.
    connect(report, &QAction::triggered, this, open);
    connect(button, &QPushButton::clicked, this, open);
}

} // namespace veska::host
