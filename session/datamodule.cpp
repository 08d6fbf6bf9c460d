/*
 * Sets up the library's database component and language support, and hooks the steps that a
 * connection needs. The constructor installs the handlers, publishes the module in the global
 * pointer and then loads the localizer file; it opens no connection itself. When Database1
 * connects, one handler fills empty login parameters from the installation settings, and another
 * sets the role, the session formats and the company. SetEmpresa changes the company later with
 * the same database routine.
 */
#include "datamodule.h"

#include "erproutines.h"
#include "installationsettings.h"
#include "platform/app/application.h"
#include "platform/data/query.h"
#include "platform/i18n/dialogcaptions.h"

#include <QLocale>
#include <QRegularExpression>

namespace veska::session {

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(QObject* parent)
    : QObject(parent), siLangDispatcher_Main(new i18n::LanguageDispatcher(this)),
      Database1(new data::Database(this)) {
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    siLangDispatcher_Main->setLanguages(i18n::LanguageDispatcher::standardLanguages());
    siLangDispatcher_Main->setActiveLanguage(1);
    // Message boxes speak the session's language, as the translated windows do.
    new i18n::MessageBoxCaptions(siLangDispatcher_Main, this);
    Database1->setObjectName(QStringLiteral("Database1"));
    // Queries reach this database by name, as those below and the one in the inconsistency window
    // do, so the text must stay the same in all of them.
    Database1->setDatabaseName(QStringLiteral("Data_Base"));
    Database1->setDriverName(QStringLiteral("ORACLE"));
    Database1->setParams(designTimeParams());
    Database1->beforeConnect = [this](data::Database& db) { Database1BeforeConnect(db); };
    Database1->afterConnect = [this](data::Database& db) { Database1AfterConnect(db); };
    // A SQLite database has the ERP's routines only on the connections that
    // load them.
    Database1->prepareConnection = [](data::DbHandle& h) {
        // On another engine there is no SQLite handle and nothing is loaded. A SQLite connection
        // that already has the routines is left as it is, and a failed load throws.
        if (sqlite3* db = h.sqliteHandle())
            loadErpRoutines(db);
    };
    // Set before the creation step, so that code reached from there, such as the error handling,
    // can already find the module.
    DataModule_Library = this;
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    // The pointer is cleared by the module it refers to; destroying an earlier module leaves a
    // later one in place.
    if (DataModule_Library == this)
        DataModule_Library = nullptr;
    // An adopted handle is dropped, never closed.
    Database1->close();
}

// The empty SERVER NAME, USER NAME and PASSWORD are what makes Database1BeforeConnect turn to the
// installation settings. DEFAULT COMPANY is read back by Database1AfterConnect.
QStringList TDataModule_Library::designTimeParams() {
    return {QStringLiteral("SERVER NAME="),
            QStringLiteral("NET PROTOCOL=TNS"),
            QStringLiteral("OPEN MODE=READ/WRITE"),
            QStringLiteral("SCHEMA CACHE SIZE=8"),
            QStringLiteral("LANGDRIVER=BLLT1PT0"),
            QStringLiteral("SQLQRYMODE=SERVER"),
            QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
            QStringLiteral("SCHEMA CACHE TIME=-1"),
            QStringLiteral("MAX ROWS=-1"),
            QStringLiteral("BATCH COUNT=200"),
            QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
            QStringLiteral("SCHEMA CACHE DIR="),
            QStringLiteral("ENABLE BCD=FALSE"),
            QStringLiteral("ENABLE INTEGERS=FALSE"),
            QStringLiteral("LIST SYNONYMS=NONE"),
            QStringLiteral("ROWSET SIZE=20"),
            QStringLiteral("BLOBS TO CACHE=6144"),
            QStringLiteral("BLOB SIZE=8192"),
            QStringLiteral("USER NAME="),
            QStringLiteral("PASSWORD="),
            QStringLiteral("DEFAULT COMPANY=1")};
}

void TDataModule_Library::DataModuleCreate() {
    // The localizer file sits beside the host's executable; without it the
    // controls keep their own texts. A broken file goes to the error handling
    // and the module is created all the same.
    const QString path =
        app::Application::instance().exeFolder() + QString::fromLatin1(i18n::kLocalizerFileName);
    // The loader reports failure by its return value, so its text is wrapped in an Error for the
    // application's handler instead of being thrown out of the constructor.
    if (!cxLocalizer.loadFile(path))
        app::Application::instance().handleException(
            this, std::make_exception_ptr(Error(cxLocalizer.error())));
}

void TDataModule_Library::Database1BeforeConnect(data::Database& sender) {
    // Only what the parameter list leaves empty comes from the installation.
    const QStringList names{QStringLiteral("SERVER NAME"), QStringLiteral("USER NAME"),
                            QStringLiteral("PASSWORD")};
    bool missing = false;
    for (const QString& n : names)
        missing = missing || sender.paramValue(n).isEmpty();
    // With all three present the list stays as it is: the settings are not read here and no
    // CONNECT TIMEOUT is added.
    if (!missing)
        return;
    const InstallationSettings settings = InstallationSettings::load();
    // Paired with names by position, so both lists must keep the same order.
    const QString values[] = {settings.serverName, settings.userName, settings.password};
    // The edits go into a copy, while the checks below keep asking the sender, whose list does not
    // change until setParams.
    QStringList params = sender.params();
    for (int k = 0; k < names.size(); ++k) {
        if (!sender.paramValue(names[k]).isEmpty())
            continue;
        bool replaced = false;
        for (QString& line : params) {
            // The key is the text before the first '='. A line "password=" therefore matches and
            // becomes "PASSWORD=" plus the value; a key with no line at all is appended after the
            // loop.
            if (line.section(u'=', 0, 0).compare(names[k], Qt::CaseInsensitive) == 0) {
                line = names[k] + u'=' + values[k];
                replaced = true;
                break;
            }
        }
        if (!replaced)
            params << names[k] + u'=' + values[k];
    }
    // How long a server may take to answer, unless the list says.
    if (sender.paramValue(QStringLiteral("CONNECT TIMEOUT")).isEmpty())
        params << QStringLiteral("CONNECT TIMEOUT=%1").arg(settings.connectTimeout);
    sender.setParams(params);
}

void TDataModule_Library::Database1AfterConnect(data::Database& sender) {
    // SET ROLE takes no bind variable, so the password is written into the
    // text; only letters and digits may get there.
    const QString rolePassword = InstallationSettings::load().rolePassword;
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!safe.match(rolePassword).hasMatch())
        throw Error(QStringLiteral("A senha da função VESKA_USER nas configurações da instalação "
                                   "está vazia ou contém caracteres que não são letras ou "
                                   "dígitos."));
    // One query object runs the three statements in turn; an exception from any of them skips the
    // rest and leaves this handler.
    data::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SET ROLE VESKA_USER IDENTIFIED BY ") + rolePassword);
    q.execSQL();
    q.setSql(QStringLiteral("BEGIN VESKA.SET_NLS_PARAMETERS; END;"));
    q.execSQL();
    q.setSql(QStringLiteral("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(:empresa); END;"));
    bool ok = false;
    const QString text = sender.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed();
    // The workstation's locale is tried first, then the plain form with a decimal point. Under
    // Brazilian settings "1.234" reads as 1234, since the point groups thousands there. A text
    // that neither reading accepts, an empty one included, gives company 1.
    double empresa = QLocale().toDouble(text, &ok);
    if (!ok)
        empresa = text.toDouble(&ok);
    q.paramByName(QStringLiteral("empresa")).setAsFloat(ok ? empresa : 1);
    q.execSQL();
}

// Changes the company of the session but not DEFAULT COMPANY in the parameter list, so a new
// connection that runs Database1AfterConnect starts again with the company of the list.
void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    data::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(:empresa); END;"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    q.execSQL();
}

} // namespace veska::session
