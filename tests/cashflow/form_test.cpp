// The cash-flow report window driven as a user drives it, against the
// hand-made ERP.
#include "tests/cashflow/formfixture.h"

using namespace veska::test;
using namespace veska::test::form;
using veska::data::Query;

namespace {

// Reads the window as the fixture leaves it, before any control is touched, so these values also
// describe the starting point of the other tests on this fixture.
TEST_F(FormTest, DefaultsAtShow) {
    EXPECT_EQ(form->windowTitle(), "Relatório Fluxo de Caixa");
    EXPECT_EQ(form->AdrockDateTimeEdit3->date(), march(4));
    // The period runs to 30 days after its first day, here 03/04/2024, and not to the end of the
    // month.
    EXPECT_EQ(form->AdrockDateTimeEdit2->date(), march(4).addDays(30));
    EXPECT_EQ(form->AdrockDateTimeEdit1->date(), march(4));
    EXPECT_EQ(form->empresaLocal(), 1);
    EXPECT_EQ(form->DBLookupComboBox2->currentText(), "( 01) Alfa");
    EXPECT_EQ(form->DBLookupComboBox2->itemText(form->DBLookupComboBox2->count() - 1), "<Todas>");
    EXPECT_EQ(form->NumEdit1->value(), 0); // no balance until the base date is left
    EXPECT_EQ(form->lblCaptionEmpresa->text(), "< Todas >");
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_FALSE(form->pnlOpcaoAnalitica->isVisible());
    EXPECT_FALSE(form->pnlOpcaoAnalitica->isEnabled());
    EXPECT_TRUE(form->ckbReceber->isChecked() && form->ckbPagar->isChecked());
    EXPECT_FALSE(form->cbComprasSuprimentos->isChecked() || form->cbComprasGado->isChecked());

    // The click is placed near the left edge, on the button's mark or text. Without a position it
    // would go to the centre of the control, which may lie beyond the text, where a radio button
    // does not react.
    QTest::mouseClick(form->rbtAnalitico, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(form->pnlOpcaoAnalitica->isVisible());
    EXPECT_TRUE(form->pnlOpcaoAnalitica->isEnabled());
}

// Leaving the memo writes one row per line to the user's selection, and each case checks the rows
// together with the message or the caption. The cases run on one window, so they also show that a
// new selection replaces the previous one: after 1 and 7, the third case leaves only 1.
TEST_F(FormTest, CompanyMemoIsStoredUnderKeyTwo) {
    struct Case {
        const char* name;
        const char* text;
        QStringList stored;
        const char* caption;
        // When this is set, exactly one message is expected and the caption is not checked, so the
        // caption given in that row has no meaning.
        bool error;
    };
    const Case cases[] = {
        {"empty memo: all companies", "", {}, "<Todas>", false},
        {"blank lines are skipped", "1\n\n  \n7\n", {"1", "7"}, "", false},
        {"a line that is not a number keeps the rows before it", "1\nabc\n7", {"1"}, "", true},
        {"a blank before the code is allowed", " 12", {"12"}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        form->edtEmpresa->setPlainText(QString::fromUtf8(c.text));
        // Setting the text does not store anything by itself; the exit logic of the memo does, and
        // this call triggers it.
        leaveControl(*form, form->edtEmpresa);
        EXPECT_EQ(selectionKeyTwo(), c.stored);
        EXPECT_EQ(messages.size(), c.error ? 1 : 0);
        if (c.error)
            EXPECT_TRUE(messages.value(0).contains("'abc'")) << messages.value(0).toStdString();
        else
            EXPECT_EQ(form->lblCaptionEmpresa->text(), c.caption);
    }
}

// Enter moves on to the next control from the date edits, but in the memo it has to stay a line
// break, because each line is one company code.
TEST_F(FormTest, EnterInTheMemoStartsANewLine) {
    form->edtEmpresa->setFocus();
    QTest::keyClicks(form->edtEmpresa, "1");
    QTest::keyClick(form->edtEmpresa, Qt::Key_Return);
    QTest::keyClicks(form->edtEmpresa, "2");
    EXPECT_EQ(form->edtEmpresa->toPlainText(), "1\n2");
    EXPECT_TRUE(form->edtEmpresa->hasFocus());
}

// Goes through the selection window twice: F3 takes a row and the button cancels. Of the four
// companies in the list, 1, 2 and 7 are already in the memo, which leaves 12 as the only one to
// offer.
TEST_F(FormTest, F3OpensTheSelectionAndAppendsThePickedCodes) {
    form->edtEmpresa->setPlainText("1\n2\n7");
    form->edtEmpresa->setFocus();
    QStringList offered;
    // Scheduled before the key press because the selection window runs its own event loop and the
    // key press returns only after it closes. The timer fires inside that loop and plays the
    // user's part.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(F_PesquisaMultiplaSelecao, nullptr);
        // This query belongs to the selection window, so the reference must not be used after the
        // window closes. The names are copied into `offered` for the checks that follow.
        Query& q = F_PesquisaMultiplaSelecao->QueryConsulta;
        for (q.first(); !q.eof(); q.next())
            offered << q.field(2).asString();
        F_PesquisaMultiplaSelecao->B_OKClick(); // the only row left is taken
    });
    QTest::keyClick(form->edtEmpresa, Qt::Key_F3);
    // Codes already chosen are not offered again.
    EXPECT_EQ(offered, QStringList{"( 12) Doze"});
    EXPECT_EQ(form->edtEmpresa->toPlainText(), "1\n2\n7\n12");
    // The picked code is stored at once: the memo was not left between the pick and this check.
    EXPECT_EQ(selectionKeyTwo(), (QStringList{"1", "2", "7", "12"}));
    EXPECT_EQ(F_PesquisaMultiplaSelecao, nullptr);

    // Cancelling changes nothing.
    QTimer::singleShot(0, [] { F_PesquisaMultiplaSelecao->B_CancelaClick(); });
    QTest::mouseClick(form->btnEmpresa, Qt::LeftButton);
    EXPECT_EQ(form->edtEmpresa->toPlainText(), "1\n2\n7\n12");
}

// The balance is computed when the base date is left, not when other controls change. Changing the
// start of the period and the local company therefore keeps the 5000 typed over the computed 1000.
TEST_F(FormTest, LeavingTheBaseDateComputesTheBalanceAndATypedOneSurvives) {
    leaveControl(*form, form->AdrockDateTimeEdit1);
    EXPECT_DOUBLE_EQ(form->NumEdit1->value(), 1000); // account 1 opened with 1000
    form->NumEdit1->setValue(5000);
    form->AdrockDateTimeEdit3->setDate(march(5));
    // The list is searched by company code, not by position, so the test does not depend on the
    // order of the rows.
    form->DBLookupComboBox2->setCurrentIndex(form->DBLookupComboBox2->findData(2));
    EXPECT_DOUBLE_EQ(form->NumEdit1->value(), 5000);
}

TEST_F(FormTest, ReceberAndPagarAreNeverBothUnchecked) {
    // The analytic options are disabled until this layout is chosen, and click() does nothing on a
    // disabled button.
    form->rbtAnalitico->click();
    form->ckbReceber->click();
    EXPECT_FALSE(form->ckbReceber->isChecked());
    EXPECT_TRUE(form->ckbPagar->isChecked());
    // Unticking the last ticked box ticks the other one again, so the report has at least one side
    // to show.
    form->ckbPagar->click();
    EXPECT_FALSE(form->ckbPagar->isChecked());
    EXPECT_TRUE(form->ckbReceber->isChecked());
}

// Previews the same report without and with the chart, then changes the layout to see the option
// disappear.
TEST_F(FormTest, GraficoAddsTheChartPageToTheSyntheticReportOnly) {
    EXPECT_FALSE(form->cbGrafico->isChecked()) << "off: the report prints as it always did";
    EXPECT_TRUE(form->pnlOpcaoSintetica->isVisible());
    EXPECT_EQ(form->cbGrafico->text(), "Gráfico");
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(previewPages.size(), 1);
    EXPECT_FALSE(previewPages.join(' ').contains("Saldo por dia"));

    QTest::mouseClick(form->cbGrafico, Qt::LeftButton, {}, QPoint(5, 10));
    ASSERT_TRUE(form->cbGrafico->isChecked());
    EXPECT_TRUE(form->request().chart);
    EXPECT_TRUE(form->grab().save(QStringLiteral(VESKA_BINARY_DIR "/janela-grafico.png")));
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    // The pages of the second run replace those of the first: one page plus the chart makes 2,
    // where adding them to the earlier page would make 3.
    ASSERT_EQ(previewPages.size(), 2);
    EXPECT_TRUE(previewPages[1].contains("Saldo por dia")) << previewPages[1].toStdString();
    EXPECT_TRUE(previewPages[1].contains("Página 2 de 2"));

    // The analytic layout has no chart: the option goes away with it.
    QTest::mouseClick(form->rbtAnalitico, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_FALSE(form->pnlOpcaoSintetica->isVisible());
    // The box was not unticked here. The request itself leaves the chart out when the layout is
    // analytic.
    EXPECT_FALSE(form->request().chart);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// The focus is still in the base date when the button is clicked, so the exit logic runs first and
// the 77 gives way to the computed 1000 before the report reads it. The value 77 is one that the
// data would not produce, so it would be noticed if it survived.
TEST_F(FormTest, PreviewRecomputesTheBalanceLeftInTheBaseDate) {
    form->NumEdit1->setValue(77);
    form->AdrockDateTimeEdit1->setFocus();
    // Lets the focus change take effect before the click; the exit logic depends on the base date
    // really having the focus.
    QApplication::processEvents();
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(previewPages.size(), 1);
    EXPECT_TRUE(previewPages[0].contains("1.000,00")) << previewPages[0].toStdString();
    EXPECT_TRUE(previewPages[0].contains("06/03/2024"));
    EXPECT_FALSE(form->cashFlow.statementOpen()); // every run reads the database again
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(FormTest, PrintGoesToThePrinterWithoutADialog) {
    const QString pdf = dir.filePath("impresso.pdf");
    {
        // The block ends the life of this object before the file is read, so the PDF is opened
        // only when printing to it is over.
        PrinterToPdf printed(pdf);
        form->rbtAnalitico->click();
        QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    }
    const QString text = pdfPages(pdf).join('\n');
    EXPECT_TRUE(text.contains("Fluxo de Caixa Analítico")) << text.toStdString();
    EXPECT_TRUE(text.contains("P-2"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// Committing the control being edited is the first step of a click: when
// its exit logic fails, the click stops there and the user reads one message.
TEST_F(FormTest, AClickStopsAtAFailingExitWithOneMessage) {
    struct Case {
        const char* name;
        // Puts the window into the failing state and returns the control to blame. It does not
        // move the focus, so the exit logic runs at the click and not earlier.
        std::function<QWidget*(TF_RFluxoCaixaDorvel&)> edit;
        const char* message;
    };
    const Case cases[] = {
        {"the opening balance cannot be read",
         [](TF_RFluxoCaixaDorvel& f) {
             // Makes just the statement whose text contains `saldo_anterior` fail; for the others
             // the hook returns no error. The hook is global and stays in place until it is reset
             // after the click.
             veska::data::setFaultHook([](const veska::data::FaultSite& site) {
                 return site.text.contains("saldo_anterior")
                            ? std::optional<QString>("ORA-00942: tabela não existe")
                            : std::nullopt;
             });
             f.NumEdit1->setValue(77);
             return static_cast<QWidget*>(f.AdrockDateTimeEdit1);
         },
         "ORA-00942"},
        {"the base date is impossible",
         [](TF_RFluxoCaixaDorvel& f) {
             f.AdrockDateTimeEdit1->setText("31/02/2024");
             f.NumEdit1->setValue(77);
             return static_cast<QWidget*>(f.AdrockDateTimeEdit1);
         },
         "'31/02/2024' não é uma data válida."},
        {"a memo line is not a code",
         [](TF_RFluxoCaixaDorvel& f) {
             f.edtEmpresa->setPlainText("1\nabc");
             f.NumEdit1->setValue(77);
             return static_cast<QWidget*>(f.edtEmpresa);
         },
         "'abc'"},
    };
    // Both buttons go through all the cases, since preview and print must each commit the edited
    // control before they start.
    for (QToolButton* button : {form->B_Visualiza, form->B_Imprime}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " / " + button->objectName().toStdString());
            messages.clear();
            previewPages.clear();
            const QString pdf = dir.filePath("impresso.pdf");
            // The absence of this file is the proof that nothing was printed, so one left by an
            // earlier round has to go first.
            QFile::remove(pdf);
            PrinterToPdf printed(pdf);
            // From a control without exit logic, so that only the case's one runs.
            form->DBLookupComboBox2->setFocus();
            QApplication::processEvents();
            QWidget* edited = c.edit(*form);
            edited->setFocus();
            QApplication::processEvents();
            QTest::mouseClick(button, Qt::LeftButton);
            // Reset before the first ASSERT, which leaves the test when it fails; the hook would
            // otherwise go on failing statements in later tests.
            veska::data::setFaultHook(nullptr);
            ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
            EXPECT_TRUE(messages[0].contains(c.message)) << messages[0].toStdString();
            EXPECT_TRUE(previewPages.isEmpty()) << "the report ran after the failure";
            EXPECT_FALSE(QFile::exists(pdf)) << "the report was printed after the failure";
            // In none of the cases may the failed exit overwrite the typed balance, not even where
            // the balance query itself was what failed.
            EXPECT_DOUBLE_EQ(form->NumEdit1->value(), 77) << "the balance typed stays";
            EXPECT_TRUE(edited->hasFocus()) << "the control that failed keeps the focus";
            // The invalid text must go while the control still has the focus. Otherwise the next
            // round's change of focus would run the exit logic on it and bring up another message.
            form->edtEmpresa->clear();
            form->AdrockDateTimeEdit1->setDate(march(4));
        }
        // Moves the focus out of the last edited control now that its content is valid again, so
        // that the next button starts from a neutral place.
        form->DBLookupComboBox2->setFocus();
        QApplication::processEvents();
    }
}

// The window opens with the focus on its first control, drawn as the
// keyboard's; labels and edits share one font; the border is fixed and offers
// no maximise button.
TEST_F(FormTest, OpensWithTheFocusOnTheLocalCompanyInOneFont) {
    EXPECT_TRUE(form->DBLookupComboBox2->hasFocus());
    EXPECT_TRUE(form->testAttribute(Qt::WA_KeyboardFocusChange));
    // QFontInfo gives the font actually used after matching, while QFont gives only what was asked
    // for; a missing family would go unnoticed with the latter.
    const QFontInfo design(form->DBLookupComboBox2->font());
    QStringList others;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        // Only controls that show text of their own are compared. Panels and other containers are
        // skipped, as their font is not seen.
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) &&
            !qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) &&
            !qobject_cast<QComboBox*>(w) && !qobject_cast<QGroupBox*>(w))
            continue;
        const QFontInfo font(w->font());
        // Weight is left out on purpose of the comparison: the group box captions are bold, which
        // is checked separately below.
        if (font.family() != design.family() || font.pixelSize() != design.pixelSize())
            others << QStringLiteral("%1: %2 %3px")
                          .arg(w->objectName(), font.family())
                          .arg(font.pixelSize());
    }
    // Comparing with an empty list makes a failure print each differing control with its font, not
    // just a count.
    EXPECT_EQ(others, QStringList()) << "the form's font: " << design.family().toStdString() << " "
                                     << design.pixelSize() << "px";
    EXPECT_TRUE(QFontInfo(form->gbOpcaoDeImpressao->font()).bold());
    EXPECT_FALSE(QFontInfo(form->RadioButton1->font()).bold());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes are what keeps the border from being dragged.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
}

// The ways of typing a date, in the window: each gives the date
// typed, and Tab or Enter then leaves for the next control.
TEST_F(FormTest, DatesAreTakenAsTyped) {
    using Edit = TDateEdit* TF_RFluxoCaixaDorvel::*;
    // `edit` is a pointer to member, so the table can name a control of a window that each test
    // creates anew. `next` gives the control that must have the focus once the key in `leave` is
    // pressed.
    struct Case {
        const char* name;
        Edit edit;
        bool click; // else entered with Tab from the control before it
        const char* keys;
        QDate date;
        Qt::Key leave;
        std::function<QWidget*(TF_RFluxoCaixaDorvel&)> next;
    };
    const Case cases[] = {
        {"Tab into Período, type with separators",
         &TF_RFluxoCaixaDorvel::AdrockDateTimeEdit3,
         false,
         "10/05/2025",
         {2025, 5, 10},
         Qt::Key_Tab,
         [](TF_RFluxoCaixaDorvel& f) -> QWidget* { return f.AdrockDateTimeEdit2; }},
        {"click into Período, type digits only",
         &TF_RFluxoCaixaDorvel::AdrockDateTimeEdit3,
         true,
         "01022023",
         {2023, 2, 1},
         Qt::Key_Return,
         [](TF_RFluxoCaixaDorvel& f) -> QWidget* { return f.AdrockDateTimeEdit2; }},
        {"click into Período, another day",
         &TF_RFluxoCaixaDorvel::AdrockDateTimeEdit3,
         true,
         "13032024",
         {2024, 3, 13},
         Qt::Key_Tab,
         [](TF_RFluxoCaixaDorvel& f) -> QWidget* { return f.AdrockDateTimeEdit2; }},
        {"the period's end, short sections",
         &TF_RFluxoCaixaDorvel::AdrockDateTimeEdit2,
         false,
         "9/4/2024",
         {2024, 4, 9},
         Qt::Key_Return,
         [](TF_RFluxoCaixaDorvel& f) -> QWidget* { return f.AdrockDateTimeEdit1; }},
        {"the base date",
         &TF_RFluxoCaixaDorvel::AdrockDateTimeEdit1,
         false,
         "29022024",
         {2024, 2, 29},
         Qt::Key_Tab,
         [](TF_RFluxoCaixaDorvel& f) -> QWidget* { return f.NumEdit1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parentheses and the dereference are needed because a std::unique_ptr has no ->*
        // operator.
        TDateEdit* edit = (*form).*c.edit;
        if (c.click) {
            // The click lands inside the text and so puts the cursor there, yet the keys typed
            // next must replace the whole date and not just the section that was hit.
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(30, 12));
        } else {
            // The control before is given the focus directly and Tab is then pressed in it, so the
            // date edit is entered for the same reason as when a user tabs into it.
            QWidget* before = edit->previousInFocusChain();
            before->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
        }
        // Stops the test here if the focus went elsewhere, because the keys below would then be
        // typed into another control.
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClicks(edit, c.keys);
        // Checked before and after leaving: the date must be complete as soon as it is typed, and
        // the exit logic must not alter it.
        EXPECT_EQ(edit->date(), c.date);
        QTest::keyClick(edit, c.leave);
        EXPECT_TRUE(c.next(*form)->hasFocus()) << "the key left the control";
        EXPECT_EQ(edit->date(), c.date) << "leaving changed nothing";
    }
    // The first case leaves the period starting on 10/05/2025, after its end, without any message.
    // The order of the two dates is checked at preview and print, not on leaving the edits.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// Leaving a date edit with an impossible date is refused with one message,
// the focus stays and the text is never changed; the opening balance waits
// for a possible base date.
TEST_F(FormTest, AnImpossibleDateIsRefusedAndTheBalanceWaits) {
    struct Case {
        const char* keys;
        const char* text;
    };
    // The four texts fail for different reasons: a day that February lacks, day zero, a real date
    // before the first accepted one, 01/01/1900, and a date without its year, shown with the
    // blanks of the mask.
    const Case cases[] = {
        {"31022024", "31/02/2024"},
        {"00012024", "00/01/2024"},
        {"31121899", "31/12/1899"},
        {"1005", "10/05/____"},
    };
    // Tab and Enter take the same route out of the control, so each text is tried with both.
    for (Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (leave == Qt::Key_Tab ? " / Tab" : " / Enter"));
            messages.clear();
            form->NumEdit1->setValue(77);
            form->AdrockDateTimeEdit2->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(form->AdrockDateTimeEdit2, Qt::Key_Tab);
            ASSERT_TRUE(form->AdrockDateTimeEdit1->hasFocus());
            QTest::keyClicks(form->AdrockDateTimeEdit1, c.keys);
            QTest::keyClick(form->AdrockDateTimeEdit1, leave);
            // Comparing the whole list checks the wording and that the refusal came only once,
            // although the focus is sent back to the edit.
            EXPECT_EQ(messages, QStringList{QString("'%1' não é uma data válida.").arg(c.text)});
            EXPECT_TRUE(form->AdrockDateTimeEdit1->hasFocus());
            EXPECT_EQ(form->AdrockDateTimeEdit1->displayText(), c.text);
            EXPECT_DOUBLE_EQ(form->NumEdit1->value(), 77) << "no balance for an impossible date";

            // Typing over the refused text must replace it entirely. With a valid date the same
            // key now leaves the control, and only then is the balance computed, which turns 77
            // into 1000.
            QTest::keyClicks(form->AdrockDateTimeEdit1, "04032024");
            QTest::keyClick(form->AdrockDateTimeEdit1, leave);
            EXPECT_TRUE(form->NumEdit1->hasFocus());
            EXPECT_DOUBLE_EQ(form->NumEdit1->value(), 1000);
            // Still the one message from the refusal: the second attempt to leave adds none.
            EXPECT_EQ(messages.size(), 1);
        }
    }
}

TEST_F(FormTest, TheCalendarPopupSetsTheBaseDate) {
    form->AdrockDateTimeEdit2->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->AdrockDateTimeEdit2, Qt::Key_Tab);
    QTest::keyClick(form->AdrockDateTimeEdit1, Qt::Key_F4);
    ASSERT_TRUE(form->AdrockDateTimeEdit1->isPopupVisible());
    const QString folder = QStringLiteral(VESKA_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(form->AdrockDateTimeEdit1->calendar()->window()->grab().save(
        folder + "/cashflow-calendar.png"));
    // With the calendar open, the focus is on its grid of days, and the keys have to go there and
    // not to the date edit.
    QWidget* days = QApplication::focusWidget();
    // One step to the left is one day back, from 04/03 to 03/03; Return takes that day and closes
    // the calendar.
    QTest::keyClick(days, Qt::Key_Left);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(form->AdrockDateTimeEdit1->date(), march(3));
    // Picking a day changes the date but does not count as leaving the edit, so the balance is
    // computed only after the Tab below.
    EXPECT_DOUBLE_EQ(form->NumEdit1->value(), 0) << "still inside the control";
    QTest::keyClick(form->AdrockDateTimeEdit1, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(form->NumEdit1->value(), 1000);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(FormTest, TheOpeningBalanceTakesNoMoreThanThirteenIntegerDigits) {
    form->NumEdit1->setFocus(Qt::TabFocusReason);
    // Twice the permitted number of digits is typed; the surplus is dropped key by key and the
    // first thirteen stay. Text set by program is not cut this way, which is why the next test can
    // bring in all 26.
    QTest::keyClicks(form->NumEdit1, QString(26, u'9'));
    EXPECT_EQ(form->NumEdit1->text(), QString(13, u'9'));
}

// At Visualiza and Imprime the window refuses what the batch mode refuses,
// with one message in the session's language, and runs no report.
TEST_F(FormTest, TheWindowRefusesWhatBatchRefuses) {
    // `set` makes one thing wrong in a window that is otherwise valid, so the message can come
    // only from that. The language is that of the expected message.
    struct Case {
        const char* name;
        std::function<QWidget*(TF_RFluxoCaixaDorvel&)> set; // returns the control to blame
        veska::i18n::Language language;
        const char* message;
    };
    // Companies 99 and 3 are refused with different messages: the first does not exist, the second
    // exists but is not among those of the user. The company before 99 is valid, so the check has
    // to go through the whole memo.
    const Case cases[] = {
        {"a reversed period",
         [](TF_RFluxoCaixaDorvel& f) -> QWidget* {
             f.AdrockDateTimeEdit3->setDate(march(10));
             f.AdrockDateTimeEdit2->setDate(march(5));
             return f.AdrockDateTimeEdit3;
         },
         veska::i18n::Language::Portuguese,
         "A data inicial do período (10/03/2024) é posterior à data final (05/03/2024)."},
        {"a reversed period, in Spanish",
         [](TF_RFluxoCaixaDorvel& f) -> QWidget* {
             f.AdrockDateTimeEdit3->setDate(march(10));
             f.AdrockDateTimeEdit2->setDate(march(5));
             return f.AdrockDateTimeEdit3;
         },
         veska::i18n::Language::Spanish,
         "La fecha inicial del período (10/03/2024) es posterior a la fecha final (05/03/2024)."},
        {"a date out of range, left blank by a program",
         [](TF_RFluxoCaixaDorvel& f) -> QWidget* {
             f.AdrockDateTimeEdit2->setDate(QDate(1899, 12, 31));
             return f.AdrockDateTimeEdit2;
         },
         veska::i18n::Language::Portuguese,
         "A data final do período deve estar entre 01/01/1900 e 31/12/9999."},
        {"an opening balance of 26 nines, pasted",
         [](TF_RFluxoCaixaDorvel& f) -> QWidget* {
             f.NumEdit1->setText(QString(26, u'9'));
             return f.NumEdit1;
         },
         veska::i18n::Language::Portuguese,
         "O saldo inicial deve estar entre -10.000.000.000.000,00 e "
         "10.000.000.000.000,00."},
        {"a company that does not exist",
         [](TF_RFluxoCaixaDorvel& f) -> QWidget* {
             f.edtEmpresa->setPlainText("1\n99");
             return f.edtEmpresa;
         },
         veska::i18n::Language::Portuguese, "A empresa 99 não existe."},
        {"a company the user may not see, in English",
         [](TF_RFluxoCaixaDorvel& f) -> QWidget* {
             f.edtEmpresa->setPlainText("3");
             return f.edtEmpresa;
         },
         veska::i18n::Language::English, "Company 3 is not among those the user may see."},
    };
    // The language is global. The guard sets it back however the test ends, so that a failure here
    // does not leave later tests reading messages in another language.
    const auto speakPortuguese =
        qScopeGuard([] { veska::report::setActiveLanguage(veska::i18n::Language::Portuguese); });
    for (QToolButton* button : {form->B_Visualiza, form->B_Imprime}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " / " + button->objectName().toStdString());
            // Puts back valid values, since the cases share one window and each leaves its own
            // error in it.
            form->AdrockDateTimeEdit3->setDate(march(4));
            form->AdrockDateTimeEdit2->setDate(march(31));
            form->NumEdit1->setValue(0);
            form->edtEmpresa->clear();
            form->DBLookupComboBox2->setFocus();
            QApplication::processEvents();
            // Emptied after the controls are restored and the focus has settled, so that messages
            // caused by the restoring are not counted as the refusal's.
            messages.clear();
            previewPages.clear();
            const QString pdf = dir.filePath("impresso.pdf");
            QFile::remove(pdf);
            PrinterToPdf printed(pdf);
            veska::report::setActiveLanguage(c.language);
            QWidget* blamed = c.set(*form);
            QTest::mouseClick(button, Qt::LeftButton);
            // Back to Portuguese before the checks, so the next round restores its controls in the
            // usual language.
            veska::report::setActiveLanguage(veska::i18n::Language::Portuguese);
            EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)});
            EXPECT_TRUE(previewPages.isEmpty()) << "the report ran";
            EXPECT_FALSE(QFile::exists(pdf)) << "the report was printed";
            // None of the `set` functions moves the focus, which was on the local company. It is
            // the refusal that takes it to the control concerned.
            EXPECT_TRUE(blamed->hasFocus()) << "the control concerned gets the focus";
        }
    }
    // What passes the checks still runs.
    form->edtEmpresa->setPlainText("1\n2");
    // The largest amount with thirteen integer digits and two decimals, one cent below the limit
    // named in the message above.
    form->NumEdit1->setValue(9999999999999.99);
    messages.clear();
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(previewPages.size(), 1);
}

// Sends a request into the controls and reads it back. Layout, companies, local company, the three
// dates, receivables and the supply forecast differ from the defaults at show, so a control that
// is not mapped would return its default and be noticed.
TEST_F(FormTest, RequestMapsTheControlsBothWays) {
    const veska::cashflow::CashFlowRequest asked{.layout = veska::cashflow::Layout::Analytic,
                                                 .companies = {7, 1},
                                                 .localCompany = 2,
                                                 .from = march(5),
                                                 .to = march(20),
                                                 .baseDate = march(6),
                                                 .openingBalance = 1234.56,
                                                 .receivables = false,
                                                 .payables = true,
                                                 .supplyForecast = true,
                                                 .cattleForecast = false};
    form->setRequest(asked);
    // One code per line in the order of the request. 7 before 1 shows that the codes are not
    // sorted on the way, and the comparison of `companies` below checks the same for the way back.
    EXPECT_EQ(form->edtEmpresa->toPlainText(), "7\n1");
    EXPECT_TRUE(form->rbtAnalitico->isChecked());
    EXPECT_TRUE(form->pnlOpcaoAnalitica->isVisible());
    EXPECT_EQ(form->empresaLocal(), 2);
    const veska::cashflow::CashFlowRequest back = form->request();
    EXPECT_EQ(back.layout, asked.layout);
    EXPECT_EQ(back.companies, asked.companies);
    EXPECT_EQ(back.localCompany, 2);
    EXPECT_EQ(back.from, march(5));
    EXPECT_EQ(back.to, march(20));
    EXPECT_EQ(back.baseDate, march(6));
    // The typed balance survives although the base date was set too, because setting the date is
    // not the same as leaving it. An empty optional would read as 0 and fail.
    EXPECT_DOUBLE_EQ(back.openingBalance.value_or(0), 1234.56);
    EXPECT_FALSE(back.receivables);
    EXPECT_TRUE(back.payables);
    EXPECT_TRUE(back.supplyForecast);
    EXPECT_FALSE(back.cattleForecast);
}

// A current company that the user may not see is not in the list: the local
// company stays that company (the field blank) instead of becoming "all",
// which would widen the report and the balance to every permitted company.
TEST_F(FormTest, ACurrentCompanyOutsideTheListStaysTheLocalCompany) {
    setCurrentCompany(3);
    // The defaults are taken at show, so the change of the current company has no effect on the
    // open window until it is hidden and shown again.
    form->hide();
    form->show(); // the defaults again, for current company 3
    // No row is selected, yet empresaLocal() must still give 3. Code that took the company from
    // the selected row alone would lose it here.
    EXPECT_EQ(form->DBLookupComboBox2->currentIndex(), -1);
    EXPECT_EQ(form->DBLookupComboBox2->currentText(), "");
    EXPECT_EQ(form->DBLookupComboBox2->placeholderText(), "( 03)"); // the code, not the name
    EXPECT_EQ(form->empresaLocal(), 3);
    EXPECT_EQ(form->request().localCompany, 3);
    // Calls the exit logic directly, which computes the balance for the local company in force
    // without moving the focus.
    form->AdrockDateTimeEdit1Exit();
    EXPECT_EQ(form->NumEdit1->value(), 0) << "company 3's accounts, not account 1 of company 1";

    // Choosing from the list works as before.
    form->DBLookupComboBox2->setCurrentIndex(form->DBLookupComboBox2->findData(0));
    EXPECT_EQ(form->empresaLocal(), 0);
    EXPECT_EQ(form->DBLookupComboBox2->currentText(), "<Todas>");
    form->AdrockDateTimeEdit1Exit();
    EXPECT_EQ(form->NumEdit1->value(), 1000);
}

// A chosen local company decides with its own flag, whatever the session's company is: local 2 in
// session 1 gives 1. With local company 0 there is no single one to ask, so the session's company
// decides, giving 0 in session 1 and 1 in session 2.
TEST_F(FormTest, LocalCompanyAllReadsTheFlagOfTheCurrentCompany) {
    struct Case {
        int local;
        int session;
        int expected;
    };
    // Company 2 counts pending titles; company 1 does not.
    const Case cases[] = {{2, 1, 1}, {0, 1, 0}, {0, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        setCurrentCompany(c.session);
        form->setEmpresaLocal(c.local);
        // Runs the report as the preview button would. The parameters are read afterwards because
        // the flag is checked as the run left it.
        form->Impressao(form->B_Visualiza);
        EXPECT_EQ(form->cashFlow.parameters().incluirPendente, c.expected);
    }
}

} // namespace
