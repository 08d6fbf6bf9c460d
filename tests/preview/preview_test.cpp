// The preview window under the offscreen platform, opened the way the print
// forms open it and driven with keys and clicks inside its modal loop:
// opening, paging with the keyboard, the page box and the buttons, zoom,
// the menu shortcuts, printing, errors of the generation, and closing it
// while it generates.
#include "tests/preview/previewfixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace veska::report;
using namespace reporttest;
using veska::app::Application;
using namespace previewtest;

namespace {

TEST_F(PreviewWindow, OpensOnTheFirstPageAtPageWidthWithThePageBoxFocused) {
    DailyCashFlowSample sample(sixPages);
    preview(sample.report(), [&](TF_Preview& w) {
        EXPECT_EQ(w.windowTitle(), "Visualização");
        EXPECT_TRUE(w.isMaximized());
        EXPECT_EQ(w.AdrockComboBox1->currentText(), "Largura da Página");
        EXPECT_EQ(w.NumEdit1->value(), 1);
        EXPECT_TRUE(w.NumEdit1->hasFocus());
        EXPECT_EQ(w.ppViewer1->absolutePageNo(), 1);
        EXPECT_EQ(w.ppViewer1->verticalPosition(), 0);
        EXPECT_EQ(w.ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
        // At page width the page fills the viewer except for the dead space on its left and right.
        // The tolerance of one pixel allows for rounding.
        EXPECT_NEAR(w.ppViewer1->pageRect().width(),
                    w.ppViewer1->clientWidth() - 2 * w.ppViewer1->deadSpace(), 1.0);
        EXPECT_EQ(w.L_Status->text(), "Página 1 de 6");
        // A status of "1 de 6" could stand over an empty page, so the text of page 1 is looked up
        // as well; pages() counts from 0.
        EXPECT_TRUE(w.ppViewer1->pages()[0].findText(u"Fluxo de Caixa"));
        // The pointer rests on the page, so no button is drawn as hovered.
        QTest::mouseMove(w.windowHandle(), w.ppViewer1->mapTo(&w, w.ppViewer1->rect().center()));
        EXPECT_TRUE(w.grab().save(shotPath("visualizacao.png")));
        // The second picture shows the window at a fixed size smaller than a maximized one, so it
        // does not depend on the size of the screen.
        w.resize(979, 692);
        EXPECT_TRUE(w.grab().save(shotPath("visualizacao-restaurada.png")));
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(PreviewWindow, PageKeysCrossPageEdgesAndThePageBoxFollows) {
    DailyCashFlowSample sample(sixPages);
    preview(sample.report(), [&](TF_Preview& w) {
        ReportViewer& viewer = *w.ppViewer1;
        // typePage() just fills the box; it is the Return after it that goes to the page.
        typePage(w, "2");
        press(w.NumEdit1, Qt::Key_Return);
        ASSERT_EQ(viewer.absolutePageNo(), 2);

        // Inside the page Page Down scrolls; at the bottom it turns the page.
        press(w.NumEdit1, Qt::Key_PageDown);
        EXPECT_EQ(viewer.absolutePageNo(), 2);
        // Page 2 was entered at its top, so one Page Down leaves the position at exactly ten
        // scroll steps.
        EXPECT_EQ(viewer.verticalPosition(), 10 * viewer.scrollStep());
        press(w.NumEdit1, Qt::Key_End);
        // The page must be taller than the view. With nothing to scroll, top and bottom would be
        // the same place and the checks on End and Page Up would prove nothing.
        ASSERT_GT(viewer.verticalMaximum(), 0);
        EXPECT_EQ(viewer.verticalPosition(), viewer.verticalMaximum());
        EXPECT_EQ(viewer.absolutePageNo(), 2) << "End alone only scrolls";
        // The position is at its maximum now, so the same key that scrolled above turns to page 3
        // and starts at its top.
        press(w.NumEdit1, Qt::Key_PageDown);
        EXPECT_EQ(viewer.absolutePageNo(), 3);
        EXPECT_EQ(viewer.verticalPosition(), 0);
        EXPECT_EQ(w.NumEdit1->value(), 3);

        // At the top of page 3 Page Up shows the bottom of page 2.
        press(w.NumEdit1, Qt::Key_PageUp);
        EXPECT_EQ(viewer.absolutePageNo(), 2);
        EXPECT_EQ(viewer.verticalPosition(), viewer.verticalMaximum());
        EXPECT_EQ(w.NumEdit1->value(), 2);
        EXPECT_EQ(w.L_Status->text(), "Página 2 de 6");
        EXPECT_TRUE(w.NumEdit1->hasFocus());
    });
}

TEST_F(PreviewWindow, ControlHomeAndEndGoToTheEndsAndArrowsScroll) {
    DailyCashFlowSample sample(sixPages);
    preview(sample.report(), [&](TF_Preview& w) {
        ReportViewer& viewer = *w.ppViewer1;
        press(w.NumEdit1, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(viewer.absolutePageNo(), 6);
        EXPECT_EQ(w.NumEdit1->value(), 6);
        EXPECT_EQ(w.L_Status->text(), "Página 6 de 6");
        // Two steps down and one up leave one step, which also shows that Ctrl+End landed at the
        // top of page 6 and not at its bottom.
        press(w.NumEdit1, Qt::Key_Down);
        press(w.NumEdit1, Qt::Key_Down);
        press(w.NumEdit1, Qt::Key_Up);
        EXPECT_EQ(viewer.verticalPosition(), viewer.scrollStep());
        press(w.NumEdit1, Qt::Key_Home);
        EXPECT_EQ(viewer.verticalPosition(), 0);
        EXPECT_EQ(viewer.absolutePageNo(), 6) << "Home alone only scrolls";
        // With Shift as well it is not Ctrl alone: the page stays.
        press(w.NumEdit1, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(viewer.absolutePageNo(), 6);
        press(w.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(viewer.absolutePageNo(), 1);
        EXPECT_EQ(w.NumEdit1->value(), 1);
    });
}

TEST_F(PreviewWindow, ThePageBoxGoesToThePageTyped) {
    // Each case names its starting page, so none depends on where the one before ended. Numbers
    // outside the report go to the nearest page: of six pages, 1234 shows page 6 and 0 shows page
    // 1.
    const struct {
        const char* name;
        int from;
        const char* typed;
        Qt::Key leaveWith;
        int shown;
    } cases[] = {
        {"Enter", 1, "5", Qt::Key_Return, 5},
        {"keypad Enter", 5, "3", Qt::Key_Enter, 3},
        {"Tab out of the box", 1, "4", Qt::Key_Tab, 4},
        {"past the last page shows the last", 2, "1234", Qt::Key_Return, 6},
        {"past the last page while on it", 6, "99", Qt::Key_Return, 6},
        {"zero shows the first", 3, "0", Qt::Key_Return, 1},
    };
    DailyCashFlowSample sample(sixPages);
    preview(sample.report(), [&](TF_Preview& w) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            typePage(w, QString::number(c.from));
            press(w.NumEdit1, Qt::Key_Return);
            // Without the right starting page the rest of the case would mean nothing, so a
            // failure here ends the whole run of cases.
            ASSERT_EQ(w.ppViewer1->absolutePageNo(), c.from);
            typePage(w, c.typed);
            // The box takes a number that is too large as it was typed; it is put right on leaving
            // the box, not while typing.
            EXPECT_EQ(w.NumEdit1->text(), c.typed);
            press(w.NumEdit1, c.leaveWith);
            EXPECT_EQ(w.ppViewer1->absolutePageNo(), c.shown);
            // The box says which page is shown, also when the viewer chose
            // the nearest one or stayed where it was.
            EXPECT_EQ(w.NumEdit1->value(), c.shown);
        }
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(PreviewWindow, AFractionInThePageBoxIsAnErrorAndThePageStays) {
    DailyCashFlowSample sample(sixPages);
    preview(sample.report(), [&](TF_Preview& w) {
        typePage(w, "3");
        press(w.NumEdit1, Qt::Key_Return);
        ASSERT_EQ(w.ppViewer1->absolutePageNo(), 3);
        // Only the clipboard gets a decimal comma past the box's key filter.
        QApplication::clipboard()->setText("2,5");
        // The pasted text has to replace the 3 in the box instead of being added to it.
        w.NumEdit1->selectAll();
        press(w.NumEdit1, Qt::Key_V, Qt::ControlModifier);
        // Makes sure the paste got through and the comma was read as a decimal sign; otherwise the
        // error below could have another cause.
        ASSERT_EQ(w.NumEdit1->value(), 2.5);
        press(w.NumEdit1, Qt::Key_Return);
        // Comparing the whole list also checks that the error is raised once. The message quotes
        // the number with its comma, as it stood in the box.
        EXPECT_EQ(errors, QStringList{"'2,5' não é um valor inteiro válido"});
        EXPECT_EQ(w.ppViewer1->absolutePageNo(), 3);
        EXPECT_TRUE(w.isVisible());
    });
}

TEST_F(PreviewWindow, ButtonsTurnPagesAndLeaveTheFocusInThePageBox) {
    // From page 4 the four buttons lead to the first, previous, next and last page: 1, 3, 5 and 6.
    // The last two cases press previous on page 1 and next on page 6, where the page must stay.
    const struct {
        const char* button;
        int from;
        int shown;
    } cases[] = {
        {"SpeedButton3", 4, 1}, {"SpeedButton4", 4, 3}, {"SpeedButton5", 4, 5},
        {"SpeedButton6", 4, 6}, {"SpeedButton4", 1, 1}, {"SpeedButton5", 6, 6},
    };
    DailyCashFlowSample sample(sixPages);
    preview(sample.report(), [&](TF_Preview& w) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.button) + " from page " + std::to_string(c.from));
            typePage(w, QString::number(c.from));
            press(w.NumEdit1, Qt::Key_Return);
            // The buttons are looked up by object name, and findChild() gives null when no such
            // button exists, so the pointer is checked before the click.
            auto* button = w.findChild<QToolButton*>(c.button);
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(w.ppViewer1->absolutePageNo(), c.shown);
            EXPECT_EQ(w.NumEdit1->value(), c.shown);
            // A click on a button must not keep the focus, or the page keys and the next number
            // typed would no longer reach the page box.
            EXPECT_TRUE(w.NumEdit1->hasFocus());
        }
    });
}

TEST_F(PreviewWindow, ZoomListSetsTheViewerAndGivesTheFocusBack) {
    DailyCashFlowSample sample(sixPages);
    preview(sample.report(), [&](TF_Preview& w) {
        ReportViewer& viewer = *w.ppViewer1;
        // Page sizes are in points, 72 to the inch, so this is the number of pixels to a point at
        // full size. At 96 dpi it is 96 / 72 = 1.33, and a page 595 points wide takes about 793
        // pixels.
        const qreal fullSize = viewer.logicalDpiX() / 72.0;
        const QSizeF page = viewer.pages()[0].size;

        chooseZoom(w, "Tamanho Normal");
        EXPECT_EQ(w.AdrockComboBox1->currentText(), "Tamanho Normal");
        EXPECT_TRUE(w.NumEdit1->hasFocus());
        EXPECT_EQ(viewer.zoomPercentage(), 100);
        // Kept as the measure for the next two choices: 50% must give half of it and 100% the same
        // width again.
        const qreal normalWidth = viewer.pageRect().width();
        EXPECT_NEAR(normalWidth, page.width() * fullSize, 0.5);

        chooseZoom(w, "50%");
        EXPECT_NEAR(viewer.pageRect().width(), normalWidth / 2, 0.5);

        chooseZoom(w, "100%");
        EXPECT_EQ(w.AdrockComboBox1->currentText(), "100%");
        // Compared without a tolerance, unlike the widths above: both entries have to come to the
        // same zoom, not to a similar one.
        EXPECT_EQ(viewer.pageRect().width(), normalWidth) << "the same as Tamanho Normal";

        chooseZoom(w, "Página Inteira");
        EXPECT_EQ(viewer.zoomSetting(), ReportViewer::ZoomSetting::WholePage);
        EXPECT_EQ(viewer.verticalMaximum(), 0) << "the whole page is in view";
        EXPECT_TRUE(w.grab().save(shotPath("visualizacao-pagina-inteira.png")));

        // Back to the setting the window opened with, which shows that page width is worked out
        // again after other zooms and not just at the start.
        chooseZoom(w, "Largura da Página");
        EXPECT_EQ(viewer.zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
        EXPECT_NEAR(viewer.pageRect().width(), viewer.clientWidth() - 2 * viewer.deadSpace(), 1.0);
        EXPECT_TRUE(w.NumEdit1->hasFocus());
    });
}

TEST_F(PreviewWindow, EscClosesFromThePageBoxAndFromTheZoomList) {
    // Each case puts the focus where Esc is to be pressed and returns that widget. The page box
    // has the focus from the start; the zoom list gets it through Ctrl+Z.
    const struct {
        const char* name;
        std::function<QWidget*(TF_Preview&)> focus;
    } cases[] = {
        {"page box", [](TF_Preview& w) { return static_cast<QWidget*>(w.NumEdit1); }},
        {"zoom list",
         [](TF_Preview& w) {
             press(w.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
             return static_cast<QWidget*>(w.AdrockComboBox1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DailyCashFlowSample sample(sixPages);
        bool closedByEsc = false;
        // Counted before the window exists. The count must be one higher while it is open and back
        // to this number afterwards, whatever else the application object owns.
        const qsizetype ownedBefore = Application::instance().ownedObjects().size();
        preview(sample.report(), [&](TF_Preview& w) {
            EXPECT_EQ(Application::instance().ownedObjects().size(), ownedBefore + 1)
                << "the window belongs to the application object while open";
            QWidget* focused = c.focus(w);
            ASSERT_TRUE(focused->hasFocus());
            press(focused, Qt::Key_Escape);
            // Read here because the window is gone once preview() returns. The flag starts false,
            // so a lambda cut short by the ASSERT above also fails the test.
            closedByEsc = !w.isVisible();
        });
        EXPECT_TRUE(closedByEsc);
        EXPECT_TRUE(opened.isNull()) << "the window was released";
        EXPECT_EQ(Application::instance().ownedObjects().size(), ownedBefore);
    }
}

TEST_F(PreviewWindow, ControlGAndControlZMoveTheFocusEvenWhileTyping) {
    DailyCashFlowSample sample(sixPages);
    preview(sample.report(), [&](TF_Preview& w) {
        // The digit has to replace the 1 already in the box: 14 or 41 would be past the last page
        // and would show page 6 instead of the 4 expected below.
        QTest::keyClicks(w.NumEdit1, "4");
        // Ctrl+Z is the window's shortcut, not the edit's undo.
        press(w.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        // No Return was pressed, so moving the focus away is what took the viewer to page 4.
        EXPECT_TRUE(w.AdrockComboBox1->hasFocus());
        EXPECT_EQ(w.ppViewer1->absolutePageNo(), 4) << "leaving the box went to its page";
        press(w.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(w.NumEdit1->hasFocus());
    });
}

TEST_F(PreviewWindow, TheContextMenuOffersTheWindowsCommands) {
    DailyCashFlowSample sample(sixPages);
    preview(sample.report(), [&](TF_Preview& w) {
        // Takes the focus away from the page box first, so that the menu command at the end has
        // something to bring back.
        press(w.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        // The context-menu request a right click on the page makes.
        QWidget* page = w.ppViewer1->viewport();
        // The event goes straight to the viewport and is handled before sendEvent() returns, so it
        // can live on the stack. It carries the point twice, in the widget's own coordinates and
        // in those of the screen.
        const auto rightClick = [page] {
            const QPoint at = page->rect().center();
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, page->mapToGlobal(at));
            QCoreApplication::sendEvent(page, &request);
        };
        rightClick();
        ASSERT_TRUE(w.PopupMenu1->isVisible());
        QStringList items;
        // Turns the menu into plain strings, with "-" for a separator, so that one comparison
        // covers the texts, the shortcuts and their order. toString() gives the portable key
        // names, so the result does not change with the system's language.
        for (const QAction* action : w.PopupMenu1->actions())
            items << (action->isSeparator() ? QString("-")
                                            : action->text() + " " + action->shortcut().toString());
        EXPECT_EQ(items, QStringList({"Imprime Ctrl+P", "Exportar... Ctrl+E", "-",
                                      "Ir para página ... Ctrl+G", "Zoom Ctrl+Z", "-",
                                      "Localizar... Ctrl+F", "Próxima ocorrência F3",
                                      "Ocorrência anterior Shift+F3", "-", "Sair Esc"}));
        EXPECT_TRUE(w.PopupMenu1->grab().save(shotPath("visualizacao-menu.png")));
        // Esc closes the menu, not the window.
        press(w.PopupMenu1, Qt::Key_Escape);
        EXPECT_FALSE(w.PopupMenu1->isVisible());
        EXPECT_TRUE(w.isVisible());

        rightClick();
        ASSERT_TRUE(w.PopupMenu1->isVisible());
        // actionGeometry() is in the menu's own coordinates, as mouseClick() expects, so the click
        // lands in the middle of the entry. The menu must be open for this, hence the check before
        // it.
        QTest::mouseClick(w.PopupMenu1, Qt::LeftButton, {},
                          w.PopupMenu1->actionGeometry(w.Irparapgina1).center());
        EXPECT_FALSE(w.PopupMenu1->isVisible());
        EXPECT_TRUE(w.NumEdit1->hasFocus());
    });
}

TEST_F(PreviewWindow, ControlPPrintsTheReportAndTheScreenStays) {
    const QString path = scratchPath("visualizacao-impressa.pdf");
    // Removes what an earlier run may have left, so the pages counted at the end were printed by
    // this one.
    QFile::remove(path);
    // Held in an optional so that it can be ended before the test does: the file is read further
    // down, while the rest of the test is still in scope.
    std::optional<veska::test::PrinterToPdf> printed(path);
    veska::test::PrintDialogAnswer dialogs(true);
    DailyCashFlowSample sample(sixPages);
    preview(sample.report(), [&](TF_Preview& w) {
        press(w.NumEdit1, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(dialogs.shown(), 1) << "the preview asks before it prints";
        // Printing must leave the preview as it was: the same number of pages, still on page 1,
        // with no printing message left in the status line.
        EXPECT_EQ(w.ppViewer1->pageCount(), 6);
        EXPECT_EQ(w.L_Status->text(), "Página 1 de 6");
    });
    printed.reset();
    EXPECT_EQ(pdfPages(path).size(), 6);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(PreviewWindow, PrintingIsRefusedWhileTheReportGenerates) {
    const QString path = scratchPath("visualizacao-durante-geracao.pdf");
    QFile::remove(path);
    veska::test::PrinterToPdf printed(path);
    veska::test::PrintDialogAnswer dialogs(true);
    DailyCashFlowSample sample(manyPages);
    // Being busy is enough here; no page has to be ready yet. The click therefore comes while the
    // report is incomplete, when a print would lack pages.
    preview(sample.report(), {{[](TF_Preview& w) { return w.ppViewer1->isBusy(); },
                               [&](TF_Preview& w) {
                                   QTest::mouseClick(w.B_Imprime, Qt::LeftButton);
                                   EXPECT_FALSE(QFile::exists(path));
                                   EXPECT_EQ(dialogs.shown(), 0);
                               }},
                              {generated, [&](TF_Preview& w) {
                                   EXPECT_GT(w.ppViewer1->pageCount(), 30)
                                       << "the generation went on";
                                   // Checked again after the generation: the refused print must be
                                   // dropped, not put off until the report is complete.
                                   EXPECT_FALSE(QFile::exists(path));
                               }}});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(PreviewWindow, AGenerationErrorReachesTheErrorHandlingAndTheWindowStaysUsable) {
    // The error handling shows a modal box, as the error dialog does; the
    // window's focus comes back to the page box afterwards.
    bool boxClosed = false;
    Application::instance().onException = [&](QObject*, const std::exception& error) {
        errors << QString::fromUtf8(error.what());
        QDialog box;
        // The timer has to be started before exec(), which does not return until the box is
        // closed. It belongs to the box, so it cannot fire after the box is gone.
        QTimer::singleShot(20, &box, &QDialog::accept);
        box.exec();
        // A window manager gives the activation back to the window under the
        // box; the offscreen platform leaves that to us.
        if (F_Preview)
            F_Preview->activateWindow();
        boxClosed = true;
    };
    DailyCashFlowSample sample(30);
    // A table that does not exist makes the statement itself fail, so the error comes up during
    // the generation and not when the window opens.
    sample.pipeline().setStatement("select * from tabela_inexistente");
    preview(sample.report(),
            {{[&](TF_Preview& w) { return boxClosed && w.NumEdit1->hasFocus(); },
              [&](TF_Preview& w) {
                  // Coming back from the error box is no new entry: no second try.
                  QTest::qWait(50);
                  ASSERT_EQ(errors.size(), 1);
                  EXPECT_TRUE(errors[0].contains("tabela_inexistente")) << errors[0].toStdString();
                  EXPECT_TRUE(w.isVisible());
                  // A failed generation does not count as done, which is why entering the page box
                  // again further down can start a new one.
                  EXPECT_FALSE(w.Executed);
                  EXPECT_EQ(w.L_Status->text(), "Falha ao gerar o relatório");
                  EXPECT_EQ(w.ppViewer1->pageCount(), 0);
                  // Paging an empty viewer changes nothing and raises nothing.
                  press(w.NumEdit1, Qt::Key_PageDown);
                  press(w.NumEdit1, Qt::Key_Return);
                  QTest::mouseClick(w.SpeedButton6, Qt::LeftButton);
                  EXPECT_EQ(errors.size(), 1);
                  // Coming back into the page box generates again.
                  sample.pipeline().setStatement("select * from fluxo order by data");
                  press(w.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
                  press(w.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
              }},
             {generated, [&](TF_Preview& w) {
                  EXPECT_EQ(w.ppViewer1->absolutePageNo(), 1);
                  EXPECT_EQ(w.NumEdit1->value(), 1);
                  EXPECT_EQ(w.L_Status->text(), "Página 1 de 1");
              }}});
    // The one error is still that of the first try, so the second generation raised none.
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(PreviewWindow, ClosesWhileTheReportGenerates) {
    const struct {
        const char* name;
        std::function<void(TF_Preview&)> close;
    } cases[] = {
        {"Esc", [](TF_Preview& w) { press(w.NumEdit1, Qt::Key_Escape); }},
        {"B_Sair", [](TF_Preview& w) { QTest::mouseClick(w.B_Sair, Qt::LeftButton); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DailyCashFlowSample sample(manyPages);
        // Lives outside the window because the status line cannot be read once the window is
        // released; the messages sent while it closes are collected here.
        QStringList statuses;
        // This form of preview() takes the action first and then the condition to wait for. Its
        // result tells how long the closing took and is checked below.
        const qint64 closing = preview(
            sample.report(),
            [&](TF_Preview& w) {
                // Connected before the window is closed, since the message about the cancelled
                // generation follows from the closing. The connection ends with the viewer that
                // sends the signal.
                QObject::connect(w.ppViewer1, &ReportViewer::statusChanged,
                                 [&](const QString& s) { statuses << s; });
                c.close(w);
                EXPECT_FALSE(w.isVisible());
            },
            [](TF_Preview& w) { return w.ppViewer1->isBusy(); });
        EXPECT_LT(closing, 2000) << "the window waited for the generation";
        EXPECT_TRUE(opened.isNull());
        // The report outlives the window, so it must not be left in the middle of a generation:
        // the same object is previewed again below.
        EXPECT_FALSE(sample.report().isGenerating());
        EXPECT_TRUE(statuses.contains("Geração do relatório cancelada"));
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

        // The report is whole when it is previewed again.
        preview(sample.report(), [&](TF_Preview& w) { EXPECT_GT(w.ppViewer1->pageCount(), 30); });
    }
}

// Before the first page exists (the window just opened, the statement still
// to run) the viewer shows a blank page of the report's size with the
// progress on it, and the status line says the report is being made: never
// an empty grey area over "...".
TEST_F(PreviewWindow, FromTheFirstMomentABlankPageSaysTheReportIsBeingMade) {
    DailyCashFlowSample sample(manyPages);
    // Checks the blank page on a picture of the viewer and hands the picture back, so that the
    // caller can save what was checked.
    const auto onPage = [](TF_Preview& w) {
        const QImage look = w.ppViewer1->viewport()->grab().toImage();
        const QRectF page = w.ppViewer1->pageRect();
        // One point is 8 pixels inside the page's corner, away from the progress text. The other
        // lies halfway into the dead space at the corner of the viewport, outside the page.
        // Different colours mean the page can be told from its surroundings.
        const QPoint inside = page.topLeft().toPoint() + QPoint(8, 8);
        const QPoint around(w.ppViewer1->deadSpace() / 2, w.ppViewer1->deadSpace() / 2);
        EXPECT_EQ(look.pixelColor(inside), w.ppViewer1->pageColor()) << "a blank page";
        EXPECT_NE(look.pixelColor(around), look.pixelColor(inside)) << "the page stands out";
        // The progress is written on the page.
        bool written = false;
        // Looks through the upper half of the page for one pixel clearly darker than paper.
        // Lightness runs from 0 for black to 255 for white, and both loops stop as soon as a value
        // under 200 turns up.
        for (int y = int(page.top()); y < int(page.top() + page.height() / 2) && !written; ++y)
            for (int x = int(page.left()) + 2; x < int(page.right()) - 2 && !written; ++x)
                written = look.pixelColor(x, y).lightness() < 200;
        EXPECT_TRUE(written) << "no progress on the page";
        return look;
    };
    // The starting values are the ones that fail the checks at the end. If the timer finds no
    // window, seen stays false and the test cannot pass by accident.
    struct FirstMoment {
        bool seen = false, generating = true;
        QString status;
    } first;
    // Set before preview(), which does not return until the window is closed. With a delay of 0 it
    // fires as soon as the modal loop handles events, before the generation begins.
    QTimer::singleShot(0, [&] {
        TF_Preview* w = F_Preview;
        if (!w)
            return;
        first.seen = w->isVisible();
        // Either sign counts as too late: a report already generated or one being generated. In
        // both cases the picture would not show the first moment.
        first.generating = w->Executed || w->ppViewer1->isBusy();
        first.status = w->L_Status->text();
        onPage(*w).save(shotPath("visualizacao-primeiro-momento.png"));
    });
    // The steps go on from there: first with page 1 ready and the rest still being made, then with
    // the whole report.
    preview(sample.report(),
            {{[](TF_Preview& w) { return w.ppViewer1->isBusy() && !w.ppViewer1->pages().empty(); },
              [&](TF_Preview& w) {
                  // Page 1 is on screen while the rest is laid out.
                  EXPECT_TRUE(w.L_Status->text().startsWith("Gerando página"))
                      << w.L_Status->text().toStdString();
                  EXPECT_TRUE(w.grab().save(shotPath("visualizacao-gerando.png")));
              }},
             {generated, [&](TF_Preview& w) {
                  EXPECT_EQ(w.L_Status->text(),
                            QString("Página 1 de %1").arg(w.ppViewer1->pageCount()));
              }}});
    // These checks stand after preview() because the timer wrote down what it saw and the window
    // is gone by now. The ASSERT comes first, as the other values mean nothing if no window was
    // seen.
    ASSERT_TRUE(first.seen) << "the window was not up at its first moment";
    EXPECT_FALSE(first.generating) << "the first moment came after the generation had begun";
    EXPECT_EQ(first.status, "Gerando página 1...");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// A preview opened over another (a day opened from the synthetic report)
// keeps its restored place a step off the one below, not on top of it.
TEST_F(PreviewWindow, APreviewOpenedOverAnotherCascadesOffIt) {
    DailyCashFlowSample first(3);
    DailyCashFlowSample second(3);
    // An empty QRect is not valid, so the checks after the preview also show that both windows
    // were measured.
    QRect below, over;
    preview(first.report(), [&](TF_Preview& w) {
        // Both windows are maximized and would have the same outer place; normalGeometry() is
        // where each goes when restored.
        below = w.normalGeometry();
        // A timer does the watching because executePreview() below blocks until the second window
        // closes. Its modal loop still handles timers, so the poll runs inside it.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TF_Preview* top = F_Preview;
            // F_Preview can be null or still be the lower window at first. The poll goes on until
            // it is another window that is visible and has its report.
            if (!top || top == &w || !top->isVisible() || !top->Executed)
                return;
            // Stopped before the window is closed, so that a later tick cannot measure or close it
            // again.
            poll.stop();
            over = top->normalGeometry();
            EXPECT_TRUE(top->isMaximized());
            // Closing the upper window lets executePreview() return; without it both previews
            // would stay open.
            top->close();
        });
        poll.start();
        veska::output::executePreview(nullptr, second.report());
    });
    ASSERT_TRUE(below.isValid());
    ASSERT_TRUE(over.isValid());
    EXPECT_EQ(over.size(), below.size());
    // The step must be the same to the right and downwards, and 20 pixels or more. A window at
    // (100, 100) with the next at (124, 124) gives (24, 24), which passes.
    const QPoint step = over.topLeft() - below.topLeft();
    EXPECT_GE(step.x(), 20) << "the restored windows would cover each other";
    EXPECT_EQ(step.x(), step.y());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(PreviewWindow, ShowsTheReportAsItGenerates) {
    DailyCashFlowSample sample(manyPages);
    preview(sample.report(),
            {{[](TF_Preview& w) {
                  return w.ppViewer1->isBusy() && w.L_Status->text().startsWith("Gerando");
              },
              [&](TF_Preview& w) {
                  // The first page is up before the last one is made.
                  EXPECT_EQ(w.ppViewer1->absolutePageNo(), 1);
                  EXPECT_EQ(w.NumEdit1->value(), 1);
                  EXPECT_TRUE(w.grab().save(shotPath("visualizacao-gerando.png")));
              }},
             {generated, [&](TF_Preview& w) {
                  // The total is read from the viewer, so the test does not depend on how many
                  // pages the sample fills. The status still says page 1, so the end of the
                  // generation did not turn the page either.
                  EXPECT_EQ(w.L_Status->text(),
                            QString("Página 1 de %1").arg(w.ppViewer1->pageCount()));
              }}});
}

} // namespace
