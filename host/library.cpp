#include "library.h"

#include "cashflow/rfluxocaixadorvel.h"
#include "controls/numedit.h"
#include "errors/erro.h"
#include "fluxocaixa.h"
#include "forms/printservices.h"
#include "lookup/pesquisaglobal.h"
#include "lookup/pesquisaglobal2.h"
#include "lookup/pesquisaglobal5.h"
#include "lookup/pesquisaglobal5report.h"
#include "output/export/exportservices.h"
#include "output/preview.h"
#include "platform/app/application.h"
#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/i18n/languagedispatcher.h"
#include "platform/report/language.h"
#include "platform/report/widgets/printerdevice.h"
#include "session/datamodule.h"
#include "session/shareddb.h"
#include "soap/bindings.h"

#include <QApplication>
#include <QDateTime>
#include <QScopeGuard>
#include <cstdio>

using veska::app::Application;
using veska::session::DataModule_Library;
using veska::session::TDataModule_Library;

namespace veska::host {

namespace {

LibraryState gState = LibraryState::NotStarted;
// Why the start-up did not run, for the exports' message.
const char* gNotStartedReason = "needs the host's QApplication";

template <class T> T* createGlobal(T*& reference, const char* name) {
    reference = new T;
    reference->setObjectName(QString::fromLatin1(name));
    Application::instance().own(reference);
    return reference;
}

template <class T> void destroyGlobal(T*& reference) {
    T* object = reference;
    reference = nullptr;
    delete object;
}

// The print forms preview their reports in the preview window.
struct PreviewWindow final : veska::forms::PreviewWindow {
    void Execute(report::Report& report) override {
        veska::output::executePreview(nullptr, report);
    }
};

// What the suite of grid and date controls needs set up before any form and
// let go after the last one: nothing of ours keeps state there, so both ends
// are empty.
void initializeControlSuite() {}
void finalizeControlSuite() {}

void startUp() {
    // Another copy of this library (loaded from another path) owns the shared
    // application object: this one stays unstarted until that one unloads.
    if (!Application::claim(&gState)) {
        gNotStartedReason = "finds another copy of the library in use in this process";
        return;
    }
    // 1. The units' start-up: the web-service bindings and the boleto field map.
    veska::soap::registerAll();
    TNumEdit::setBeepHandler([] { Application::instance().beep(); });
    veska::forms::setPreviewWindowFactory([] { return std::make_unique<PreviewWindow>(); });
    veska::exporting::installReportExportServices();
    report::installPrinterDevice();
    // 2. The control suite's start-up.
    initializeControlSuite();
    // 3. The six global objects, owned by the application object, in order.
    createGlobal(F_PesquisaGlobal, "F_PesquisaGlobal");
    createGlobal(F_PesquisaGlobal2, "F_PesquisaGlobal2");
    createGlobal(F_PesquisaGlobal5, "F_PesquisaGlobal5");
    createGlobal(F_PesquisaGlobal5Report, "F_PesquisaGlobal5Report");
    createGlobal(F_Erro, "F_Erro");
    createGlobal(DataModule_Library, "DataModule_Library");
    // The report engine's own words (page counts) follow the session's language.
    QObject::connect(DataModule_Library->siLangDispatcher_Main,
                     &i18n::LanguageDispatcher::activeLanguageChanged,
                     [](int language) { report::setActiveLanguage(i18n::languageOf(language)); });
    // 4. Every date-to-text conversion of the library from now on.
    data::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    gState = LibraryState::Loaded;
    // Unload runs before anything created so far is destroyed, both at
    // dlclose and at process exit: destructors of function statics run in
    // reverse order of creation.
    struct UnloadGuard {
        ~UnloadGuard() { unload(); }
    };
    static UnloadGuard guard;
}

// Runs an export's body; nothing escapes into the C caller.
template <class F> void runExport(const char* name, F&& body) {
    if (gState == LibraryState::Released) {
        std::fprintf(stderr, "fluxocaixa: %s called after LibExit; ignored\n", name);
        return;
    }
    ensureStarted();
    if (gState == LibraryState::NotStarted) {
        std::fprintf(stderr, "fluxocaixa: %s %s; ignored\n", name, gNotStartedReason);
        return;
    }
    Application::guard(nullptr, std::forward<F>(body));
}

} // namespace

LibraryState state() {
    return gState;
}

void ensureStarted() {
    if (gState != LibraryState::NotStarted ||
        !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    startUp();
}

bool clocksAgree(const QDateTime& server, const QDateTime& local) {
    // In milliseconds, so that a difference of exactly three hours is exact.
    constexpr qint64 tolerance = 3LL * 60 * 60 * 1000;
    const qint64 difference = local.msecsTo(server);
    return difference <= tolerance && difference >= -tolerance;
}

QString LeParametrosSessao() {
    data::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral(
        "select * from veska.veska_session where name like '*BDE*%' order by n_value"));
    q.open();
    QStringList lines;
    for (q.first(); !q.eof(); q.next()) {
        QString name = q.fieldByName(QStringLiteral("name")).asString();
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        lines << name + u'=' + q.fieldByName(QStringLiteral("c_value")).asString();
    }
    const QString text =
        lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    q.close();
    q.setSql(QStringLiteral("delete veska.veska_session where name like '*BDE*%'"));
    q.execSQL();
    return text;
}

void dbSync(void* databaseHandle) {
    auto* handle = static_cast<data::DbHandle*>(databaseHandle);
    TDataModule_Library* dm = DataModule_Library;
    // 1-2. A window handle, and errors go to the error dialog from now on.
    Application::instance().createHandle();
    Application::instance().onException = [](QObject* sender, const std::exception& e) {
        if (F_Erro)
            F_Erro->Translate(sender, e);
        else // after LibExit the dialog is gone
            Application::instance().showException(QString::fromUtf8(e.what()));
    };
    // 3. Every open query closed, then the database; an adopted handle is only dropped.
    dm->Database1->close();
    // 4. Adopt the host's handle (no after-connect statements).
    dm->Database1->setHandle(handle);
    // 5. The host's parameters, read and consumed.
    const QString params = LeParametrosSessao();
    // 6-8. The parameter list can change only without a handle.
    dm->Database1->setHandle(nullptr);
    dm->Database1->setParamsText(params);
    dm->Database1->setHandle(handle);
    gState = LibraryState::Synchronised;
    // 9. The host's language.
    bool ok = false;
    const int language = dm->Database1->paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    dm->siLangDispatcher_Main->setActiveLanguage(ok ? language : 1);
}

void openCashFlowReport(bool modal) {
    auto* form = Application::instance().createForm<TF_RFluxoCaixaDorvel>();
    F_RFluxoCaixaDorvel = form;
    const QDateTime server = session::DataHoraServidor();
    const QDateTime local = Application::instance().now();
    if (!modal) {
        form->show();
        return;
    }
    if (!clocksAgree(server, local)) {
        Application::instance().messageBox(
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
            QCoreApplication::applicationName(), {app::Ok}, app::MessageIcon::Warning);
    } else {
        form->exec();
    }
    delete form;
}

void libExit() {
    destroyGlobal(F_PesquisaGlobal);
    destroyGlobal(F_PesquisaGlobal2);
    destroyGlobal(F_PesquisaGlobal5);
    destroyGlobal(F_Erro);
    destroyGlobal(DataModule_Library);
    finalizeControlSuite();
    gState = LibraryState::Released;
}

void unload() {
    if (gState == LibraryState::NotStarted)
        return;
    const auto release = qScopeGuard([] { Application::release(&gState); });
    // Widgets can only be destroyed while the host's QApplication lives; at
    // process exit after it has gone, the objects are left to the system.
    if (QCoreApplication::instance() && Application::exists())
        Application::destroyInstance();
    // Nothing that outlives the library may keep code of the library.
    TNumEdit::setBeepHandler(nullptr);
    report::setPrinterDeviceFactory({});
    veska::soap::releaseAll();
    F_PesquisaGlobal5Report = nullptr;
    gState = LibraryState::NotStarted;
}

} // namespace veska::host

// --- The exports ----------------------------------------------------------------

extern "C" {

void DBSync(uintptr_t, uintptr_t database, uintptr_t) {
    veska::host::runExport("DBSync",
                           [&] { veska::host::dbSync(reinterpret_cast<void*>(database)); });
}

void Ex_F_RFluxoCaixaDorvel(uintptr_t, uint8_t modal) {
    veska::host::runExport("Ex_F_RFluxoCaixaDorvel",
                           [&] { veska::host::openCashFlowReport(modal != 0); });
}

void LibExit(void) {
    veska::host::runExport("LibExit", [] { veska::host::libExit(); });
}

} // extern "C"

namespace {

__attribute__((constructor)) void onLoad() {
    veska::host::ensureStarted();
}
__attribute__((destructor)) void onUnload() {
    veska::host::unload();
}

} // namespace
