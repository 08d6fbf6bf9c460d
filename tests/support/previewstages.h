#pragma once
// Drives preview windows (TF_Preview) from inside their modal loops: `show`
// opens a preview and returns when it is closed; meanwhile each stage runs
// inside the loop of the preview on top, once that preview is the active
// window and the stage's `ready` holds for it. A stage may open a second
// preview over the first, and the next stage then finds it there.
//
//   const qint64 after = veska::test::runPreviewStages(
//       [&] { veska::output::executePreview(nullptr, report); },
//       {{veska::test::previewGenerated, [](TF_Preview& w) { ... }}});
//
// What is still open after the last stage, or when `timeoutMs` has passed,
// is closed. A timed-out stage is a test failure; so is a stage left unrun.
#include "output/preview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace veska::test {

struct PreviewStage {
    std::function<bool(TF_Preview&)> ready;
    std::function<void(TF_Preview&)> script;
};

// Ready when the preview has shown and its viewer has laid every page out.
inline bool previewGenerated(TF_Preview& w) {
    return w.Executed && !w.ppViewer1->isBusy();
}

struct PreviewStageOptions {
    int timeoutMs = 60000;
    // Make the preview on top the active window when it is not: previews
    // stacked over each other need it once the one over another closes (no
    // window manager under the offscreen platform does it). Off, a stage
    // waits for the preview to become active by itself.
    bool activateTheTopOne = false;
    // Learns the window each stage runs in.
    std::function<void(TF_Preview*)> onStage;
};

// Returns how long the preview stayed open after the last stage ran (-1 when
// it never ran).
inline qint64 runPreviewStages(const std::function<void()>& show,
                               const std::vector<PreviewStage>& stages,
                               const PreviewStageOptions& options = {}) {
    std::size_t next = 0;
    bool running = false;
    bool gaveUp = false;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer afterLastStage;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TF_Preview* window = F_Preview;
        if (running)
            return;
        if (next < stages.size() && !gaveUp && clock.elapsed() > options.timeoutMs) {
            ADD_FAILURE() << "stage " << next << " never became ready";
            gaveUp = true;
        }
        if (next >= stages.size() || gaveUp) {
            if (window && window->isVisible())
                window->close();
            return;
        }
        if (!window || !window->isVisible())
            return;
        if (QApplication::activeWindow() != window) {
            if (options.activateTheTopOne)
                QApplication::setActiveWindow(window);
            return;
        }
        if (!stages[next].ready(*window))
            return;
        if (options.onStage)
            options.onStage(window);
        running = true;
        stages[next].script(*window);
        running = false;
        if (++next == stages.size()) {
            afterLastStage.start();
            if (F_Preview && F_Preview->isVisible())
                F_Preview->close();
        }
    });
    poll.start();
    show();
    poll.stop();
    EXPECT_EQ(next, stages.size()) << "stages left unrun";
    EXPECT_EQ(F_Preview, nullptr) << "the instance variable outlived the window";
    return afterLastStage.isValid() ? afterLastStage.elapsed() : -1;
}

} // namespace veska::test
