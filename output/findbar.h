#pragma once
// The preview window's find bar: a text box, previous and next buttons, the
// count of hits and a close button, in one strip above the status line.
// Typing searches at once; Enter or the next button goes to the next hit,
// Shift+Enter or the previous button to the previous one. The window opens
// it with Ctrl+F and closes it with Esc (before Esc closes the window).
//
//   FindBar* bar = new FindBar(window);
//   connect(bar, &FindBar::searched, viewer, &ReportViewer::find);
//   bar->setStatus("Ocorrência 1 de 12");
#include "platform/report/language.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace veska::output {

class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    // The captions and hints in the language of the report shown.
    void setLanguage(report::Language language);
    // Shows the bar with its text selected and the focus in it.
    void open();
    QString text() const;
    void setStatus(const QString& status);

    QLineEdit* edtLocalizar;
    QToolButton* B_LocalizarAnterior;
    QToolButton* B_LocalizarProxima;
    QToolButton* B_LocalizarFechar;
    QLabel* lblLocalizar;
    QLabel* lblOcorrencias;

signals:
    void searched(const QString& text);
    void nextRequested();
    void previousRequested();
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace veska::output
