// The dispatcher and translation components on real windows: a small report
// window with a toolbar, switched between the three languages.
#include "platform/i18n/languagedispatcher.h"
#include "platform/i18n/translator.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace veska::i18n;

namespace {

// A window laid out as a report window's toolbar, with designed Portuguese
// texts, plus a query-like object whose SQL must never change.
std::unique_ptr<QWidget> makeReportWindow(const QString& title = "Relatorio") {
    // The caller owns the window through the unique_ptr. The buttons, the combo box, the action
    // and the query object below take the window as parent, so destroying it frees them too and
    // nothing here needs a delete.
    auto window = std::make_unique<QWidget>();
    window->setObjectName("F_Print_Form5");
    window->setWindowTitle(title);
    auto* bar = new QHBoxLayout;
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
    } buttons[] = {
        {"B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo"},
        {"B_Imprime", "&Imprime", "Imprimir o relatório"},
        {"B_Sair", "&Sair", "Fechar a janela"},
    };
    // The object names are the keys the table's rows use, and the texts must equal the first text
    // of the matching row in reportTable(). A difference makes the translator leave the property
    // alone and report a problem.
    for (const auto& b : buttons) {
        auto* button = new QToolButton(window.get());
        button->setObjectName(b.name);
        button->setText(b.caption);
        button->setToolTip(b.hint);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(button);
    }
    // The toolbar layout was made without a parent; addLayout below hands it to this one, which
    // belongs to the window.
    auto* layout = new QVBoxLayout(window.get());
    layout->addLayout(bar);
    auto* order = new QComboBox(window.get());
    order->setObjectName("cbOrdem");
    order->addItems({"Data", "Valor"});
    // Index 1 is chosen because a combo box filled from empty lands on 0 by itself. A translation
    // that refilled the list and lost the choice would then show up as 0 instead of 1.
    order->setCurrentIndex(1);
    layout->addWidget(order);
    auto* close = new QAction("Fechar", window.get());
    close->setObjectName("Sair1");
    window->addAction(close);
    // A plain QObject declares no SQL property, so setProperty stores it as a dynamic one. The
    // tests read it back with property() and need no real query class.
    auto* query = new QObject(window.get());
    query->setObjectName("Q_Relatorio");
    query->setProperty("SQL", "select 1 from dual");
    return window;
}

// One row per component and property, with its texts in Portuguese, Spanish, English order, so
// language number n reads the n-th text. An empty component name means the window itself. The
// Items row packs the list's entries into one text split by line breaks: for language 3,
// "Date\nValue" gives "Value" at index 1.
QList<TextEntry> reportTable() {
    return {
        {"", "Caption", {"Relatorio", "Reporte", "Report"}},
        {"B_Visualiza", "Caption", {"&Visualiza", "&Ver", "&View"}},
        {"B_Imprime", "Caption", {"&Imprime", "&Imprime", "&Print"}},
        {"B_Sair", "Caption", {"&Sair", "&Salir", "E&xit"}},
        {"B_Visualiza",
         "Hint",
         {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"}},
        {"B_Imprime", "Hint", {"Imprimir o relatório", "Imprimir el informe", "Print the report"}},
        {"B_Sair", "Hint", {"Fechar a janela", "Cierre la ventana", "Close the window"}},
        {"cbOrdem", "Items", {"Data\nValor", "Fecha\nValor", "Date\nValue"}},
        {"Sair1", "Caption", {"Fechar", "Cerrar", "Close"}},
    };
}

// findChild matches both name and type, and its result is used unchecked, so the name must belong
// to a QToolButton of the window. A button of another class, such as the QPushButton created in a
// later test, has to be read directly.
QString textOf(QWidget* window, const char* button) {
    return window->findChild<QToolButton*>(button)->text();
}
// Hint rows end up as Qt tool tips, so that is where they are read back; the name must be a tool
// button's, as in textOf.
QString hintOf(QWidget* window, const char* button) {
    return window->findChild<QToolButton*>(button)->toolTip();
}

// What the window must show in one language: title, one button's text and hint, another's text and
// hint, the second list entry and the action's text.
struct LanguageCase {
    int language;
    const char* title;
    const char* view;
    const char* viewHint;
    const char* exit;
    const char* exitHint;
    const char* secondItem;
    const char* action;
};

// These texts repeat those in reportTable() by hand, so a change there needs the same change here.
// "Valor" is the second entry in both Portuguese and Spanish, so only the English case shows that
// entry changing.
const LanguageCase kLanguages[] = {
    {1, "Relatorio", "&Visualiza", "Exibir o relatório em vídeo", "&Sair", "Fechar a janela",
     "Valor", "Fechar"},
    {2, "Reporte", "&Ver", "Vea el informe en video", "&Salir", "Cierre la ventana", "Valor",
     "Cerrar"},
    {3, "Report", "&View", "View the report on video", "E&xit", "Close the window", "Value",
     "Close"},
};

// The fixture holds no state of its own; each case builds its own dispatcher, window and
// translator.
class SwitchLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SwitchLanguage, ShowingWindowFollowsTheDispatcher) {
    const LanguageCase& c = GetParam();
    // Declared before the window so that it is destroyed after it: locals go in reverse order, and
    // the dispatcher outlives the window linked to it.
    LanguageDispatcher dispatcher;
    auto window = makeReportWindow();
    auto* translator = new Translator(window.get());
    translator->addTexts(reportTable());
    translator->setDispatcher(&dispatcher);
    window->show();
    // A fatal check, since the rest of the test is about a window that is already on screen when
    // the language changes.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // An empty list means the nine rows each found their component and property, and that the
    // designed texts agreed with the first column.
    EXPECT_EQ(translator->problems(), QStringList());

    // Through another language first, so that coming back is checked too.
    dispatcher.setActiveLanguage(c.language == 3 ? 2 : 3);
    // The dispatcher starts at 1, so case 1 runs 1, 3, 1, case 2 runs 1, 3, 2 and case 3 runs 1,
    // 2, 3. In each case the last step is a real change.
    dispatcher.setActiveLanguage(c.language);

    EXPECT_EQ(window->windowTitle(), c.title);
    EXPECT_EQ(textOf(window.get(), "B_Visualiza"), c.view);
    EXPECT_EQ(hintOf(window.get(), "B_Visualiza"), c.viewHint);
    EXPECT_EQ(textOf(window.get(), "B_Sair"), c.exit);
    EXPECT_EQ(hintOf(window.get(), "B_Sair"), c.exitHint);
    auto* order = window->findChild<QComboBox*>("cbOrdem");
    EXPECT_EQ(order->itemText(1), c.secondItem);
    EXPECT_EQ(order->currentIndex(), 1) << "the chosen entry survives the switch";
    EXPECT_EQ(window->findChild<QAction*>("Sair1")->text(), c.action);
    EXPECT_EQ(translator->language(), c.language);
    // Leaves one picture per language in the working directory for a person to look at; no
    // expectation depends on the save.
    window->grab().save(QString("report-window-language-%1.png").arg(c.language));
}

INSTANTIATE_TEST_SUITE_P(Languages, SwitchLanguage, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) {
                             // The suffix names the case by its language instead of its index, as
                             // in "Language2". GoogleTest needs these names unique and made of
                             // letters, digits and underscores, so the language numbers in
                             // kLanguages must not repeat.
                             return "Language" + std::to_string(info.param.language);
                         });

TEST(Dispatcher, SwitchesEveryLinkedWindowAndLaterOnesStartInTheActiveLanguage) {
    LanguageDispatcher dispatcher;
    auto first = makeReportWindow();
    auto second = makeReportWindow();
    for (QWidget* w : {first.get(), second.get()}) {
        auto* t = new Translator(w);
        t->addTexts(reportTable());
        t->setDispatcher(&dispatcher);
    }
    // Zero is no language's number, so reading 2 after the switch proves that the signal came and
    // carried the new number.
    int announced = 0;
    QObject::connect(&dispatcher, &LanguageDispatcher::activeLanguageChanged,
                     [&](int n) { announced = n; });

    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(first->windowTitle(), "Reporte");
    EXPECT_EQ(second->windowTitle(), "Reporte");

    second.reset(); // a closed window is simply no longer switched
    // The switch must still reach the first window after the second has been destroyed while
    // linked.
    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(first->windowTitle(), "Report");

    auto later = makeReportWindow();
    auto* t = new Translator(later.get());
    t->addTexts(reportTable());
    // Linking alone brings the new window to the active language: no switch follows, yet the title
    // is English at once.
    t->setDispatcher(&dispatcher);
    EXPECT_EQ(later->windowTitle(), "Report");
    EXPECT_EQ(textOf(later.get(), "B_Sair"), "E&xit");
}

TEST(Dispatcher, NumbersOutsideTheLanguagesSelectTheDesignedLanguage) {
    LanguageDispatcher dispatcher;
    // A language's number is its position in this list counted from 1, so Portuguese is 1 and
    // English is 3.
    EXPECT_EQ(dispatcher.languages(), QStringList({"Portuguese", "Spanish", "English"}));
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    for (int bad : {0, -1, 4, 1000}) {
        // Going to 3 first makes each fall back to 1 visible. Without it, the numbers after the
        // first would start from 1 already and prove nothing.
        dispatcher.setActiveLanguage(3);
        dispatcher.setActiveLanguage(bad);
        EXPECT_EQ(dispatcher.activeLanguage(), 1) << bad;
    }
    // The lookup ignores case, and 0 stands for an unknown name. Passing that 0 on to
    // setActiveLanguage selects language 1, as the loop above shows.
    EXPECT_EQ(dispatcher.languageNumber("english"), 3);
    EXPECT_EQ(dispatcher.languageNumber("Klingon"), 0);
    dispatcher.setActiveLanguage(3);
    // Shortening the list to two leaves the active 3 out of range, so the dispatcher falls back to
    // 1 without a call to setActiveLanguage.
    dispatcher.setLanguages({"Portuguese", "Spanish"});
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
}

TEST(Dispatcher, UnlinkedTranslatorKeepsItsLanguage) {
    LanguageDispatcher dispatcher;
    auto window = makeReportWindow();
    auto* t = new Translator(window.get());
    t->addTexts(reportTable());
    t->setDispatcher(&dispatcher);
    dispatcher.setActiveLanguage(2);
    // Unlinking neither follows later switches nor goes back to the design: the window stays in
    // Spanish while the dispatcher moves on to 3.
    t->setDispatcher(nullptr);
    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(window->windowTitle(), "Reporte");

    // Made on the heap so that it can be destroyed while the window and its translator are still
    // alive.
    auto* gone = new LanguageDispatcher;
    t->setDispatcher(gone);
    delete gone; // the data module goes before a window that outlives it
    // The translator must notice the deletion and read as unlinked, not keep the old pointer. Its
    // own setLanguage goes on working without a dispatcher.
    EXPECT_EQ(t->dispatcher(), nullptr);
    t->setLanguage(3);
    EXPECT_EQ(window->windowTitle(), "Report");
}

TEST(Translator, DataPropertiesAreNeverTranslated) {
    auto window = makeReportWindow();
    auto* t = new Translator(window.get());
    // The two rows differ only in the case of the property name, and both must be refused, which
    // is why two problems are expected below.
    t->addTexts({{"Q_Relatorio", "SQL", {"select 1 from dual", "select 2", "select 3"}},
                 {"Q_Relatorio", "sql", {"select 1 from dual", "select 2", "select 3"}}});
    // The round passes through the designed language and out again. The count of problems is still
    // two after four switches, so they do not pile up with each one.
    for (int language : {2, 3, 1, 3})
        t->setLanguage(language);
    EXPECT_EQ(window->findChild<QObject*>("Q_Relatorio")->property("SQL").toString(),
              "select 1 from dual");
    EXPECT_EQ(t->problems().size(), 2);
    EXPECT_TRUE(t->problems().front().contains("never translated"));
    for (const char* p : {"SQL", "FileName", "DisplayFormat", "EditMask", "DataField",
                          "DatabaseName", "ListField", "InitialDir", "ModifySQL"})
        EXPECT_FALSE(t->isTranslatable(p)) << p;
    EXPECT_TRUE(t->isTranslatable("Caption"));
    // Pins the size of the standard list: adding or removing a name there means changing this
    // number as well.
    EXPECT_EQ(Translator::standardDoNotTranslate().size(), 29);
}

TEST(Translator, DescendantWithItsOwnCaptionKeepsIt) {
    // This title differs from "Relatorio", the designed text in the inherited row. The translator
    // takes that as a caption of the descendant's own, keeps it and reports the mismatch.
    auto window = makeReportWindow("Relatório Fluxo de Caixa");
    auto* t = new Translator(window.get());
    t->addTexts(reportTable());
    t->setLanguage(3);
    EXPECT_EQ(window->windowTitle(), "Relatório Fluxo de Caixa");
    EXPECT_EQ(textOf(window.get(), "B_Sair"), "E&xit") << "inherited rows still apply";
    // Fatal, because front() in the next check needs a list that is not empty.
    ASSERT_EQ(t->problems().size(), 1);
    EXPECT_TRUE(t->problems().front().startsWith("(form).Caption: designed as"));

    // The descendant's own row replaces the inherited one.
    t->addTexts({{"", "Caption", {"Relatório Fluxo de Caixa", "", "Cash Flow Report"}}});
    // Rows added while language 3 is active apply at once, with no further setLanguage. The new
    // first text equals the real title, so the row now matches.
    EXPECT_EQ(window->windowTitle(), "Cash Flow Report");
    t->setLanguage(2);
    EXPECT_EQ(window->windowTitle(), "Relatório Fluxo de Caixa") << "no Spanish text: designed";
    // The earlier mismatch is gone once its row has been replaced: the list tells the present
    // state and is not a log.
    EXPECT_EQ(t->problems(), QStringList());
}

TEST(Translator, ReplacingARowInAnotherLanguageStartsFromTheDesign) {
    auto window = makeReportWindow();
    auto* t = new Translator(window.get());
    t->addTexts(reportTable());
    t->setLanguage(2);
    // At this point the button shows "&Salir", while the new row's first text is "&Sair". The
    // comparison must use the remembered design; against the text on screen the row would look
    // like a mismatch and be left out.
    t->addTexts({{"B_Sair", "Caption", {"&Sair", "&Cerrar", "&Close"}}});
    EXPECT_EQ(textOf(window.get(), "B_Sair"), "&Cerrar");
    t->setLanguage(1);
    EXPECT_EQ(textOf(window.get(), "B_Sair"), "&Sair");
}

TEST(Translator, ComponentsCreatedLaterAreTranslatedAtTheNextSwitch) {
    auto window = makeReportWindow();
    auto* t = new Translator(window.get());
    // Neither row can be applied yet: B_Envia does not exist, and tool tips go by the property
    // name Hint, not Tooltip. Both are reported, in the order of the rows, and neither stops the
    // translator.
    t->addTexts({{"B_Envia", "Caption", {"&Envia", "&Envia", "&Send"}},
                 {"B_Sair", "Tooltip", {"x", "y", "z"}}});
    EXPECT_EQ(t->problems(), QStringList({"B_Envia.Caption: no component of that name",
                                          "B_Sair.Tooltip: the component has no such property"}));
    // The text has to equal the row's first text, or the button would be taken to have its own
    // caption. With the window as parent, the next switch finds it by name.
    auto* send = new QPushButton("&Envia", window.get());
    send->setObjectName("B_Envia");
    t->setLanguage(3);
    EXPECT_EQ(send->text(), "&Send");
    EXPECT_EQ(t->text("B_Envia", "Caption"), "&Send");
    // A component without a row gives an empty text; QString's comparison does not tell null from
    // empty.
    EXPECT_EQ(t->text("B_Nada", "Caption"), QString());
}

TEST(Translator, AnnouncesTheLanguageAfterApplyingIt) {
    auto window = makeReportWindow();
    auto* t = new Translator(window.get());
    t->addTexts(reportTable());
    QString seen;
    // The title is read inside the signal. Were the signal sent before the texts were applied,
    // seen would hold "Relatorio".
    QObject::connect(t, &Translator::languageChanged, [&] { seen = window->windowTitle(); });
    t->setLanguage(2);
    EXPECT_EQ(seen, "Reporte");
}

// ---------------------------------------------------------------------------
// Message-dialog captions

struct CaptionCase {
    DialogCaption key;
    const char* portuguese;
    const char* spanish;
    const char* english;
};

// The Portuguese column repeats the English one on purpose of the test below; only Spanish has
// texts of its own. The ampersands mark the shortcut letters and are part of what is compared.
const CaptionCase kCaptions[] = {
    {DialogCaption::Warning, "Warning", "Advertencia", "Warning"},
    {DialogCaption::Information, "Information", "Información", "Information"},
    {DialogCaption::Confirm, "Confirm", "Confirmar", "Confirm"},
    {DialogCaption::Yes, "&Yes", "&Sí", "&Yes"},
    {DialogCaption::Cancel, "Cancel", "Cancelar", "Cancel"},
    {DialogCaption::Retry, "&Retry", "&Reintente", "&Retry"},
    {DialogCaption::Ignore, "&Ignore", "&Pasar por alto", "&Ignore"},
    {DialogCaption::All, "&All", "&Todo", "&All"},
    {DialogCaption::NoToAll, "N&o to All", "N&o a todo", "N&o to All"},
    {DialogCaption::YesToAll, "Yes to &All", "Sí &a todo", "Yes to &All"},
    {DialogCaption::Help, "&Help", "&Ayudar", "&Help"},
};

TEST(DialogCaptions, PortugueseColumnHoldsTheEnglishTexts) {
    for (const CaptionCase& c : kCaptions) {
        const QString name = dialogCaptionName(c.key);
        EXPECT_EQ(dialogCaption(c.key, Language::Portuguese), QString::fromUtf8(c.portuguese))
            << name.toStdString();
        EXPECT_EQ(dialogCaption(c.key, Language::Spanish), QString::fromUtf8(c.spanish))
            << name.toStdString();
        EXPECT_EQ(dialogCaption(c.key, Language::English), QString::fromUtf8(c.english))
            << name.toStdString();
        // 9 is no known language number, so languageOf falls back to Portuguese.
        EXPECT_EQ(dialogCaption(c.key, languageOf(9)), dialogCaption(c.key, Language::Portuguese));
    }
    // The name is the plain one, without the ampersand that the caption "N&o to All" carries.
    EXPECT_EQ(dialogCaptionName(DialogCaption::NoToAll), "No To All");
}

TEST(DialogCaptions, MessageBoxTakesTheWindowsLanguage) {
    auto window = makeReportWindow();
    auto* t = new Translator(window.get());
    // No rows are added: the dialog captions come with the component and need only the language.
    t->setLanguage(2);
    EXPECT_EQ(t->dialogCaption(DialogCaption::Cancel), "Cancelar");

    // The empty title lets the translator fill one in from the icon: a question gets the Confirm
    // caption, "Confirmar" in Spanish.
    QMessageBox question(QMessageBox::Question, {}, "Continuar?",
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    t->translateMessageBox(question);
    EXPECT_EQ(question.windowTitle(), "Confirmar");
    EXPECT_EQ(question.button(QMessageBox::Yes)->text(), "&Sí");
    EXPECT_EQ(question.button(QMessageBox::Cancel)->text(), "Cancelar");

    QMessageBox titled(QMessageBox::Warning, ".:: Advertência ::.", "Atenção", QMessageBox::Ok);
    t->translateMessageBox(titled);
    EXPECT_EQ(titled.windowTitle(), ".:: Advertência ::.") << "a title of its own stays";
    EXPECT_EQ(titled.button(QMessageBox::Ok)->text(), "OK");
}

} // namespace
