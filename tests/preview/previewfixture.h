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

#include "tests/support/previewstages.h"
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

    static bool generated(TF_Preview& window) { return veska::test::previewGenerated(window); }

    // One step of a script: it runs inside the window's modal loop once the
    // window is active and `ready` holds.
    using Stage = veska::test::PreviewStage;

    // Previews the report as the print forms do and runs the stages in turn;
    // the window is closed after the last one unless a stage closed it.
    // Returns how long the preview stayed open after the last stage.
    qint64 preview(Report& report, const std::vector<Stage>& stages) {
        return veska::test::runPreviewStages(
            [&] { veska::output::executePreview(nullptr, report); }, stages,
            {.onStage = [this](TF_Preview* window) { opened = window; }});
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
