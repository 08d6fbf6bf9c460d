/*
 * Puts the window in a known state before each test and takes it down after. The ERP rows come
 * first, then the current company and the process-wide hooks for the clock, message boxes and
 * previews, and the window last, so it is built with all of them in place. Tests drive `form` and
 * read the outcome from `messages` and `previewPages`. The hooks would outlive the test, so
 * TearDown removes them once the window is gone.
 */
#pragma once
// The cash-flow window's suites' fixture: the window shown over the hand-made
// ERP at 04/03/2024, its messages recorded and its previews printed to PDF.
#include "cashflow/rfluxocaixadorvel.h"
#include "controls/dateedit.h"
#include "controls/numedit.h"
#include "lookup/pesquisamultiplaselecao.h"
#include "platform/app/application.h"
#include "platform/data/faults.h"
#include "platform/report/devices.h"
#include "platform/report/language.h"
#include "tests/cashflow/cashflowfixture.h"
#include "tests/cashflow/formdriving.h"
#include "tests/support/messageboxes.h"
#include "tests/support/pdfpreview.h"
#include "tests/support/pdftext.h"
#include "tests/support/printertarget.h"
#include "tests/support/windowlook.h"

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace veska::test::form {

using veska::app::Application;

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        erp.exec(scenario::pendingPayablesAtCompanyTwo());
        erp.exec(scenario::receivableAndPayable());
        erp.exec(insert(Payable{
            .id = 2, .vencimento = march(8), .valor = 30, .aprovacao = "N", .numero = "P-2"}));
        setCurrentCompany(1);
        Application::instance().clockHandler = [] { return QDateTime(march(4), QTime(9, 0)); };
        recordMessageBoxes(messages);
        // The factory captures `this` and hands out a pointer to `previewPages`, so it must not
        // stay installed after the fixture is destroyed. Previews share one path in the temporary
        // directory.
        veska::forms::setPreviewWindowFactory([this] {
            return std::make_unique<PdfPreview>(dir.filePath("preview.pdf"), nullptr,
                                                &previewPages);
        });
        form = std::make_unique<TF_RFluxoCaixaDorvel>();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    void TearDown() override {
        // The window goes first, while the hooks and the ERP it was built on are still there.
        form.reset();
        Application::instance().clockHandler = nullptr;
        Application::instance().messageBoxHandler = nullptr;
        veska::forms::setPreviewWindowFactory(nullptr);
    }

    CashFlowFixture erp;
    QTemporaryDir dir;
    QStringList messages;
    QStringList previewPages;
    std::unique_ptr<TF_RFluxoCaixaDorvel> form;
};

} // namespace veska::test::form
