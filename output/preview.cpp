#include "output/preview.h"

#include "controls/paintedicon.h"
#include "forms/formstyle.h"
#include "output/export/relatorioexportar.h"
#include "platform/app/application.h"
#include "platform/error.h"
#include "platform/report/exportoffer.h"
#include "platform/report/report.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>

#include <memory>
#include <utility>

using veska::app::Application;
using veska::report::ReportViewer;

TF_Preview* F_Preview = nullptr;

namespace {

const QColor kNavy(0x00, 0x00, 0x80);

// The forms were designed in MS Sans Serif; Liberation Sans has Arial's
// metrics and stands in for it on this platform.
QFont windowFont(int pixelSize, bool bold) {
    QFont font;
    // Not literals: Qt's font cache outlives a library that is unloaded.
    font.setFamilies({QString::fromLatin1("MS Sans Serif"), QString::fromLatin1("Liberation Sans"),
                      QString::fromLatin1("Arial"), QString::fromLatin1("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void setTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setUpLook();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(Imprime1);
    setUpExport();
    PopupMenu1->addAction(Exportar1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addAction(Irparapgina1);
    PopupMenu1->addAction(Zoom1);
    setUpFind();
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    PopupMenu1->addAction(Localizar1);
    PopupMenu1->addAction(LocalizarProxima1);
    PopupMenu1->addAction(LocalizarAnterior1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    PopupMenu1->addAction(Sair1);
    // The menu's shortcuts work wherever the focus is in the window.
    addActions({Imprime1, Exportar1, Irparapgina1, Zoom1, Localizar1, LocalizarProxima1,
                LocalizarAnterior1, Sair1});

    NumEdit1->installEventFilter(this);
    bindHandlers();
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::setUpLook() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont(11, false));

    const struct {
        QToolButton* button;
        veska::controls::Glyph glyph;
    } glyphs[] = {
        {B_Sair, veska::controls::Glyph::PreviewSair},
        {B_Imprime, veska::controls::Glyph::Imprime},
        {SpeedButton3, veska::controls::Glyph::FirstPage},
        {SpeedButton4, veska::controls::Glyph::PriorPage},
        {SpeedButton5, veska::controls::Glyph::NextPage},
        {SpeedButton6, veska::controls::Glyph::LastPage},
    };
    for (const auto& g : glyphs)
        g.button->setIcon(veska::controls::glyphIcon(g.glyph));
    for (QToolButton* button : {B_Sair, B_Imprime}) {
        button->setIconSize(QSize(24, 24));
        button->setFont(windowFont(11, true));
        setTextColour(button, QPalette::ButtonText, kNavy);
    }
    for (QToolButton* button : {SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
        button->setIconSize(QSize(16, 16));

    for (QLabel* label : {Label2, Label3})
        setTextColour(label, QPalette::WindowText, kNavy);
    L_Status->setFont(windowFont(11, true));
    setTextColour(L_Status, QPalette::WindowText, Qt::black);

    NumEdit1->setFont(windowFont(13, true));
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);

    ppViewer1->setBackgroundColor(palette().color(QPalette::Dark));
    ppViewer1->setDeadSpace(30);
    ppViewer1->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
}

void TF_Preview::setUpExport() {
    // After the print button; what stood after it moves one button along.
    B_Exportar = new QToolButton(B_Imprime->parentWidget());
    B_Exportar->setObjectName(QStringLiteral("B_Exportar"));
    const QRect at = B_Imprime->geometry().translated(B_Imprime->width(), 0);
    for (QWidget* w : B_Imprime->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != B_Exportar && w->x() >= at.x())
            w->move(w->x() + at.width(), w->y());
    B_Exportar->setGeometry(at);
    B_Exportar->setFocusPolicy(Qt::NoFocus);
    B_Exportar->setToolTip(QStringLiteral("Exportar o relatório (Ctrl+E)"));
    B_Exportar->setText(QStringLiteral("&Exportar"));
    B_Exportar->setAutoRaise(true);
    B_Exportar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    B_Exportar->setIcon(veska::controls::glyphIcon(veska::controls::Glyph::Exportar));
    B_Exportar->setIconSize(QSize(24, 24));
    B_Exportar->setFont(windowFont(11, true));
    setTextColour(B_Exportar, QPalette::ButtonText, kNavy);
    Exportar1 = new QAction(QStringLiteral("Exportar..."), this);
    Exportar1->setObjectName(QStringLiteral("Exportar1"));
    Exportar1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(Exportar1, &QAction::triggered, B_Exportar, &QToolButton::click);
    connect(B_Exportar, &QToolButton::clicked, this,
            [this] { Application::guard(B_Exportar, [this] { B_ExportarClick(B_Exportar); }); });
}

void TF_Preview::B_ExportarClick(QObject*) {
    veska::report::Report* report = ppViewer1->report();
    if (!report || ppViewer1->isBusy())
        return;
    const veska::report::ExportOffer* offer = veska::report::exportOffer(*report);
    TF_RelatorioExportar* dialog = Application::instance().createForm<TF_RelatorioExportar>();
    const auto release = qScopeGuard([dialog] { delete dialog; });
    F_RelatorioExportar = dialog;
    dialog->ppRelatorio = report;
    if (offer) {
        dialog->Q_Registro = offer->rows;
        dialog->writeWorkbook = offer->workbook;
    }
    dialog->exec();
}

void TF_Preview::setUpFind() {
    const auto action = [this](const char* name, const QKeySequence& shortcut) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(shortcut);
        return a;
    };
    Localizar1 = action("Localizar1", QKeySequence(Qt::CTRL | Qt::Key_F));
    LocalizarProxima1 = action("LocalizarProxima1", QKeySequence(Qt::Key_F3));
    LocalizarAnterior1 = action("LocalizarAnterior1", QKeySequence(Qt::SHIFT | Qt::Key_F3));
    pnlLocalizar = new veska::output::FindBar(this);
    FormLayout->insertWidget(FormLayout->indexOf(Panel1), pnlLocalizar);
    pnlLocalizar->lblLocalizar->setFont(windowFont(11, true));
    setTextColour(pnlLocalizar->lblLocalizar, QPalette::WindowText, kNavy);
    pnlLocalizar->lblOcorrencias->setFont(windowFont(11, false));
}

void TF_Preview::bindHandlers() {
    // Every handler runs through the application's guard: an error goes to
    // the application's error handling and the window stays open.
    using Handler = void (TF_Preview::*)(QObject*);
    const auto bind = [this](QObject* sender, Handler handler) {
        return [this, sender, handler] {
            Application::guard(sender, [&] { (this->*handler)(sender); });
        };
    };
    // The buttons (clicked) and menu items (triggered), each to its handler.
    const std::pair<QObject*, Handler> clicks[] = {
        {B_Sair, &TF_Preview::B_SairClick},
        {B_Imprime, &TF_Preview::B_ImprimeClick},
        {SpeedButton3, &TF_Preview::SpeedButton3Click},
        {SpeedButton4, &TF_Preview::SpeedButton4Click},
        {SpeedButton5, &TF_Preview::SpeedButton5Click},
        {SpeedButton6, &TF_Preview::SpeedButton6Click},
        {Imprime1, &TF_Preview::Imprime1Click},
        {Irparapgina1, &TF_Preview::Irparapgina1Click},
        {Zoom1, &TF_Preview::Zoom1Click},
        {Sair1, &TF_Preview::Sair1Click},
        {Localizar1, &TF_Preview::Localizar1Click},
        {LocalizarProxima1, &TF_Preview::LocalizarProxima1Click},
        {LocalizarAnterior1, &TF_Preview::LocalizarAnterior1Click},
    };
    for (const auto& [sender, handler] : clicks) {
        if (auto* button = qobject_cast<QAbstractButton*>(sender))
            connect(button, &QAbstractButton::clicked, this, bind(sender, handler));
        else
            connect(qobject_cast<QAction*>(sender), &QAction::triggered, this,
                    bind(sender, handler));
    }

    // Queued: the generation then starts from the window's modal loop, never
    // inside the focus change of showing the window, so closing the window
    // while it generates always finds a loop to end.
    connect(NumEdit1, &TNumEdit::entered, this, bind(NumEdit1, &TF_Preview::NumEdit1Enter),
            Qt::QueuedConnection);
    connect(NumEdit1, &TNumEdit::exited, this, bind(NumEdit1, &TF_Preview::NumEdit1Exit));
    // A choice of the user, with the mouse or the keyboard; not the
    // selection made in code at show.
    connect(AdrockComboBox1, &QComboBox::activated, this,
            bind(AdrockComboBox1, &TF_Preview::AdrockComboBox1Change));
    connect(ppViewer1, &ReportViewer::pageChanged, this,
            bind(ppViewer1, &TF_Preview::ppViewer1PageChange));
    connect(ppViewer1, &ReportViewer::statusChanged, this,
            bind(ppViewer1, &TF_Preview::ppViewer1StatusChange));

    connect(pnlLocalizar, &veska::output::FindBar::nextRequested, this,
            bind(pnlLocalizar, &TF_Preview::LocalizarProxima1Click));
    connect(pnlLocalizar, &veska::output::FindBar::previousRequested, this,
            bind(pnlLocalizar, &TF_Preview::LocalizarAnterior1Click));
    connect(pnlLocalizar, &veska::output::FindBar::closeRequested, this,
            bind(pnlLocalizar, &TF_Preview::pnlLocalizarClose));
    connect(pnlLocalizar, &veska::output::FindBar::searched, this, [this](const QString& text) {
        Application::guard(pnlLocalizar, [&] { ppViewer1->find(text); });
    });
    connect(ppViewer1, &ReportViewer::findChanged, this,
            [this] { Application::guard(ppViewer1, [&] { showFindStatus(); }); });
    // Queued: the handler may open a window of its own, which then runs its
    // loop from this window's loop and not inside the viewer's mouse event.
    connect(
        ppViewer1, &ReportViewer::linkActivated, this,
        [this](const QString& target) {
            Application::guard(ppViewer1, [&] { ppViewer1LinkActivated(target); });
        },
        Qt::QueuedConnection);
}

void TF_Preview::Execute(veska::report::Report& Report) {
    ppViewer1->setReport(&Report);
    const veska::report::Language language = Report.language();
    pnlLocalizar->setLanguage(language);
    const auto word = [language](veska::report::Text id) {
        return veska::report::text(language, id);
    };
    Localizar1->setText(word(veska::report::Text::FindCaption).remove(u'&').chopped(1) +
                        QStringLiteral("..."));
    LocalizarProxima1->setText(word(veska::report::Text::FindNext).section(u'(', 0, 0).trimmed());
    LocalizarAnterior1->setText(
        word(veska::report::Text::FindPrevious).section(u'(', 0, 0).trimmed());
    // The window does not keep the report once it is closed.
    struct ReleaseReport {
        ReportViewer* viewer;
        ~ReleaseReport() { viewer->setReport(nullptr); }
    } release{ppViewer1};
    placeOnScreen();
    exec();
}

void TF_Preview::placeOnScreen() {
    if (placed_)
        return;
    placed_ = true;
    // Centred at its designed size for when the user restores it, a step off
    // the preview it opens over (a day opened from the synthetic report);
    // shown maximised.
    veska::forms::cascadeOnScreen(this);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// ---------------------------------------------------------------- handlers

void TF_Preview::FormShow(QObject*) {
    Executed = false;
    // The viewer starts at page width; the list says so without asking the
    // viewer for it again.
    const QSignalBlocker quiet(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
}

void TF_Preview::B_SairClick(QObject*) {
    close();
}

void TF_Preview::B_ImprimeClick(QObject*) {
    // Refused while the viewer still generates; the report's own print-dialog
    // setting applies, and its device is restored afterwards.
    ppViewer1->print();
}

void TF_Preview::SpeedButton1Click(QObject* Sender) {
    B_ImprimeClick(Sender);
}

void TF_Preview::SpeedButton2Click(QObject* Sender) {
    B_SairClick(Sender);
}

void TF_Preview::SpeedButton3Click(QObject*) {
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click(QObject*) {
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click(QObject*) {
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click(QObject*) {
    ppViewer1->lastPage();
}

void TF_Preview::NumEdit1Enter(QObject*) {
    // A window closed before its queued entry arrived has nothing to show.
    if (Executed || !isVisible())
        return;
    ppViewer1->generate();
    Executed = true;
}

void TF_Preview::NumEdit1Exit(QObject*) {
    // The number goes through its plain text, so a fraction (pasted into the
    // box) or a number beyond the integer range is refused, not rounded.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString text = locale.toString(NumEdit1->value(), 'g', 15);
    bool ok = false;
    const int page = locale.toInt(text, &ok);
    if (!ok)
        throw veska::Error(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    ppViewer1->gotoPage(page);
    // A number past either end shows the nearest page; the box says which,
    // also when the viewer stayed on the page it was showing.
    if (ppViewer1->absolutePageNo() > 0)
        NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::NumEdit1KeyDown(QObject* Sender, int Key, Qt::KeyboardModifiers Shift) {
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // With a line selected and no other page typed, Enter opens the line.
        if (ppViewer1->selectedLink() && NumEdit1->value() == ppViewer1->absolutePageNo()) {
            ppViewer1->activateSelectedLink();
            return;
        }
        NumEdit1Exit(Sender);
        return;
    }
    ppViewer1->handleNavigationKey(Key, Shift);
}

void TF_Preview::AdrockComboBox1Change(QObject*) {
    const QString text = AdrockComboBox1->currentText();
    static const QStringList percentages = {QStringLiteral("10%"),  QStringLiteral("25%"),
                                            QStringLiteral("50%"),  QStringLiteral("75%"),
                                            QStringLiteral("100%"), QStringLiteral("150%")};
    if (text == QStringLiteral("Largura da Página"))
        ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
    else if (text == QStringLiteral("Página Inteira"))
        ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    else if (text == QStringLiteral("Tamanho Normal"))
        ppViewer1->setZoomPercentage(100);
    else if (percentages.contains(text))
        ppViewer1->setZoomPercentage(text.chopped(1).toInt());
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::ppViewer1PageChange(QObject*) {
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange(QObject*) {
    if (pnlLocalizar->isVisible() && !ppViewer1->findText().trimmed().isEmpty())
        showFindStatus();
    else
        L_Status->setText(ppViewer1->statusText());
}

void TF_Preview::showFindStatus() {
    if (!pnlLocalizar->isVisible() || ppViewer1->findText().trimmed().isEmpty()) {
        pnlLocalizar->setStatus(QString());
        L_Status->setText(ppViewer1->statusText());
        return;
    }
    const veska::report::Language language =
        ppViewer1->report() ? ppViewer1->report()->language() : veska::report::activeLanguage();
    // While the report generates, the search goes on and the count covers the
    // pages there are so far (none yet while the pages are counted).
    const std::optional<int> searched =
        ppViewer1->isBusy() ? std::optional<int>(int(ppViewer1->pages().size())) : std::nullopt;
    const QString found = veska::report::findStatusText(
        language, ppViewer1->findText(), ppViewer1->currentHit(), ppViewer1->hitCount(), searched);
    pnlLocalizar->setStatus(found);
    L_Status->setText(ppViewer1->isBusy() ? found + QStringLiteral(" · ") + ppViewer1->statusText()
                                          : found);
}

void TF_Preview::Imprime1Click(QObject*) {
    B_Imprime->click();
}

void TF_Preview::Irparapgina1Click(QObject*) {
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Zoom1Click(QObject*) {
    AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Sair1Click(QObject* Sender) {
    if (pnlLocalizar->isVisible()) {
        pnlLocalizarClose(Sender);
        return;
    }
    B_Sair->click();
}

void TF_Preview::Localizar1Click(QObject*) {
    const bool opening = !pnlLocalizar->isVisible();
    pnlLocalizar->open();
    if (opening && !pnlLocalizar->text().trimmed().isEmpty())
        ppViewer1->find(pnlLocalizar->text());
    showFindStatus();
}

void TF_Preview::LocalizarProxima1Click(QObject*) {
    if (!pnlLocalizar->isVisible()) {
        Localizar1Click(Localizar1);
        return;
    }
    ppViewer1->findNext();
}

void TF_Preview::LocalizarAnterior1Click(QObject*) {
    if (!pnlLocalizar->isVisible()) {
        Localizar1Click(Localizar1);
        return;
    }
    ppViewer1->findPrevious();
}

void TF_Preview::pnlLocalizarClose(QObject*) {
    pnlLocalizar->hide();
    ppViewer1->clearFind();
    L_Status->setText(ppViewer1->statusText());
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::ppViewer1LinkActivated(const QString& target) {
    veska::report::Report* report = ppViewer1->report();
    if (isVisible() && report && report->onLink)
        report->onLink(target);
}

// ---------------------------------------------------------------- events

void TF_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring a minimised window is no new showing.
    if (!event->spontaneous())
        Application::guard(this, [&] { FormShow(this); });
}

void TF_Preview::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

bool TF_Preview::isPopupShortcut(const QKeyEvent* event) const {
    const QKeySequence pressed(
        QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    for (const QAction* action : actions())
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed)
            return true;
    return false;
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NumEdit1) {
        if (event->type() == QEvent::ShortcutOverride &&
            isPopupShortcut(static_cast<QKeyEvent*>(event))) {
            // The window's shortcuts come before the edit's own: Ctrl+Z in the
            // page box opens the zoom list instead of undoing the typing.
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            // Seen here first; the key then goes on to the box as usual.
            const auto* key = static_cast<QKeyEvent*>(event);
            Application::guard(NumEdit1,
                               [&] { NumEdit1KeyDown(NumEdit1, key->key(), key->modifiers()); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the forms' entry

namespace veska::output {

void executePreview(QObject*, veska::report::Report& report) {
    // The window belongs to the application object like every form of the
    // library, and goes when this call ends, whichever way it ends.
    std::unique_ptr<TF_Preview> form(Application::instance().createForm<TF_Preview>());
    // A preview opened from another one (a day opened from the synthetic
    // report) hands the name back to the one below when it closes.
    struct RestoreInstance {
        TF_Preview* below;
        ~RestoreInstance() { F_Preview = below; }
    } restore{F_Preview};
    F_Preview = form.get();
    form->Execute(report);
}

} // namespace veska::output
