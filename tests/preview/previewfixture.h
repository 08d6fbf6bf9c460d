#pragma once
// The preview window's fixture: it previews a report as the print forms do
// and runs scripted stages inside the window's modal loop, with the keys and
// choices a user makes.
#include "output/preview.h"

#include "tests/report/reporttestsupport.h"
#include "tests/report/samplereports.h"

#include "platform/app/application.h"
#include "platform/report/report.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "tests/support/printertarget.h"
#include <gtest/gtest.h>

#include <functional>

namespace previewtest {

using namespace veska::report;
using namespace reporttest;
using veska::app::Application;

inline constexpr int sixPages = 300; // days of the daily cash flow that fill six pages
inline constexpr int manyPages =
    5000; // about a hundred pages: long enough to act while it generates

inline QString shotPath(const QString& name) {
    const QDir dir(QStringLiteral(VESKA_BINARY_DIR "/preview-shots"));
    QDir().mkpath(dir.path());
    return dir.filePath(name);
}

class PreviewWindow : public ::testing::Test {
protected:
    using Script = std::function<void(TF_Preview&)>;
    using Ready = std::function<bool(TF_Preview&)>;

    void SetUp() override {
        Application::instance().onException = [this](QObject*, const std::exception& error) {
            errors << QString::fromUtf8(error.what());
        };
    }
    void TearDown() override { Application::instance().onException = nullptr; }

    static bool generated(TF_Preview& window) {
        return window.Executed && !window.ppViewer1->isBusy();
    }

    // One step of a script: it runs inside the window's modal loop once the
    // window is active and `ready` holds.
    struct Stage {
        Ready ready;
        Script script;
    };

    // Previews the report as the print forms do and runs the stages in turn;
    // the window is closed after the last one unless a stage closed it.
    // Returns how long the preview stayed open after the last stage.
    qint64 preview(Report& report, const std::vector<Stage>& stages) {
        std::size_t next = 0;
        bool running = false;
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer afterLastStage;
        QTimer poll;
        poll.setInterval(2);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TF_Preview* window = F_Preview;
            if (running)
                return;
            if (clock.elapsed() > 60000) {
                poll.stop();
                ADD_FAILURE() << "stage " << next << " never became ready";
                if (window)
                    window->close();
                return;
            }
            if (!window || !window->isVisible() || QApplication::activeWindow() != window ||
                !stages[next].ready(*window))
                return;
            opened = window;
            running = true;
            stages[next].script(*window);
            running = false;
            if (++next < stages.size() && window->isVisible())
                return;
            poll.stop();
            afterLastStage.start();
            if (F_Preview && F_Preview->isVisible())
                F_Preview->close();
        });
        poll.start();
        veska::output::executePreview(nullptr, report);
        EXPECT_EQ(next, stages.size()) << "stages left unrun";
        EXPECT_EQ(F_Preview, nullptr) << "the instance variable outlived the window";
        return afterLastStage.isValid() ? afterLastStage.elapsed() : -1;
    }

    qint64 preview(Report& report, const Script& script, const Ready& ready = generated) {
        return preview(report, {{ready, script}});
    }

    static void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(widget, key, modifiers);
    }

    // Types a page number into the box, as a user does after Ctrl+G.
    static void typePage(TF_Preview& w, const QString& digits) {
        press(w.NumEdit1, Qt::Key_G, Qt::ControlModifier);
        w.NumEdit1->selectAll();
        QTest::keyClicks(w.NumEdit1, digits);
    }

    // Chooses an item of the zoom list with the keyboard: Ctrl+Z, open the
    // list, walk down to the item, Enter.
    static void chooseZoom(TF_Preview& w, const QString& item) {
        const int index = w.AdrockComboBox1->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        press(w.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(w.AdrockComboBox1->hasFocus());
        press(w.AdrockComboBox1, Qt::Key_F4);
        QAbstractItemView* list = w.AdrockComboBox1->view();
        ASSERT_TRUE(list->isVisible());
        press(list, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            press(list, Qt::Key_Down);
        press(list, Qt::Key_Return);
        ASSERT_FALSE(list->isVisible());
    }

    QStringList errors;
    QPointer<TF_Preview> opened;
};

} // namespace previewtest
