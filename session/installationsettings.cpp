/*
 * Gathers the installation's settings in layers: the defaults of the structure, then an INI file,
 * then environment variables, each layer overriding the one before. The file's type and
 * permissions are checked before it is parsed, and a value that cannot be used throws an Error
 * with a message for the user. Nothing is cached: each call to load() reads the sources again, so
 * callers can see a change made between two calls.
 */
#include "installationsettings.h"

#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>

namespace veska::session {

namespace {

// A whole number above 0 of the unit ("segundos", "dias"); an empty text
// keeps the default.
int wholeAbove0(const QString& text, const char* name, int byDefault, const char* unit) {
    // A text of blanks counts as empty too.
    if (text.trimmed().isEmpty())
        return byDefault;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // "30" and " 30 " give 30; "0", "-5", "2.5" and a number too large for an int are refused. The
    // message quotes the text as it was written, blanks included.
    if (!ok || value <= 0)
        throw Error(QStringLiteral("%1 deve ser um número inteiro de %2 maior que 0, não '%3'.")
                        .arg(QLatin1String(name), QLatin1String(unit), text));
    return value;
}

// The unit appears in the error message alone; no conversion takes place.
int seconds(const QString& text, const char* name, int byDefault) {
    return wholeAbove0(text, name, byDefault, "segundos");
}

int days(const QString& text, const char* name, int byDefault) {
    return wholeAbove0(text, name, byDefault, "dias");
}

} // namespace

QString InstallationSettings::settingsPath() {
    // An empty VESKA_SETTINGS counts as unset here, unlike the text variables read in load().
    const QString path = qEnvironmentVariable("VESKA_SETTINGS");
    if (!path.isEmpty())
        return path;
    return QDir::homePath() + QStringLiteral("/.config/veska/fluxocaixa.ini");
}

InstallationSettings InstallationSettings::load() {
    InstallationSettings s;
    const QString path = settingsPath();
    const QFileInfo info(path);
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is accepted. The check comes before
    // any opening because opening a FIFO for reading can block until a writer appears. If stat
    // fails, as for a missing file, the code goes on.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        throw Error(QStringLiteral("O arquivo de configuração %1 não é um arquivo comum (%2).")
                        .arg(path, S_ISDIR(st.st_mode)    ? QStringLiteral("é uma pasta")
                                   : S_ISFIFO(st.st_mode) ? QStringLiteral("é um FIFO")
                                   : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)
                                       ? QStringLiteral("é um dispositivo")
                                       : QStringLiteral("é um socket ou afim")));
    // A missing file is no error: the defaults and the environment then decide alone.
    if (info.exists()) {
        const QFile::Permissions p = info.permissions();
        // Mode 600 passes; 640 is refused for the group's read bit and 602 for the others' write
        // bit.
        if (p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther))
            throw Error(QStringLiteral("O arquivo de configuração %1 pode ser lido ou alterado "
                                       "por outros usuários e guarda senhas. Restrinja o acesso "
                                       "ao dono (chmod 600) e tente novamente.")
                            .arg(path));
        if (!info.isReadable())
            throw Error(
                QStringLiteral("O arquivo de configuração %1 não pode ser lido.").arg(path));
        QSettings ini(path, QSettings::IniFormat);
        // QSettings throws nothing on a malformed file and reports it through status(); without
        // this check, the lost keys would look like absent ones.
        if (ini.status() != QSettings::NoError)
            throw Error(QStringLiteral("O arquivo de configuração %1 está corrompido.").arg(path));
        ini.beginGroup(QStringLiteral("Database"));
        s.serverName = ini.value(QStringLiteral("ServerName")).toString();
        s.userName = ini.value(QStringLiteral("UserName")).toString();
        s.password = ini.value(QStringLiteral("Password")).toString();
        s.rolePassword = ini.value(QStringLiteral("RolePassword")).toString();
        // Left empty, this makes erpRoutinesExtension() use the file beside the library.
        s.erpRoutines = ini.value(QStringLiteral("ErpRoutines")).toString();
        // An absent key reads as an empty text, which keeps the default passed in.
        s.connectTimeout = seconds(ini.value(QStringLiteral("ConnectTimeout")).toString(),
                                   "ConnectTimeout", s.connectTimeout);
        s.runTimeout =
            seconds(ini.value(QStringLiteral("RunTimeout")).toString(), "RunTimeout", s.runTimeout);
        ini.endGroup();
        ini.beginGroup(QStringLiteral("Snapshots"));
        s.snapshotStore = ini.value(QStringLiteral("Store")).toString();
        s.snapshotDays =
            days(ini.value(QStringLiteral("KeepDays")).toString(), "KeepDays", s.snapshotDays);
    }
    auto fromEnv = [](const char* name, QString& target) {
        // Set but empty still counts: an empty VESKA_PASSWORD replaces the file's password with an
        // empty text.
        if (qEnvironmentVariableIsSet(name))
            target = qEnvironmentVariable(name);
    };
    fromEnv("VESKA_SERVER_NAME", s.serverName);
    fromEnv("VESKA_USER_NAME", s.userName);
    fromEnv("VESKA_PASSWORD", s.password);
    fromEnv("VESKA_ROLE_PASSWORD", s.rolePassword);
    fromEnv("VESKA_ERP_ROUTINES", s.erpRoutines);
    // The value so far is the default. With 20 in the file, "45" here gives 45, an empty variable
    // keeps 20 and "abc" throws. A bad number in the file has already thrown by now, so a variable
    // cannot stand in for it.
    if (qEnvironmentVariableIsSet("VESKA_CONNECT_TIMEOUT"))
        s.connectTimeout = seconds(qEnvironmentVariable("VESKA_CONNECT_TIMEOUT"),
                                   "VESKA_CONNECT_TIMEOUT", s.connectTimeout);
    if (qEnvironmentVariableIsSet("VESKA_RUN_TIMEOUT"))
        s.runTimeout =
            seconds(qEnvironmentVariable("VESKA_RUN_TIMEOUT"), "VESKA_RUN_TIMEOUT", s.runTimeout);
    fromEnv("VESKA_SNAPSHOT_STORE", s.snapshotStore);
    if (qEnvironmentVariableIsSet("VESKA_SNAPSHOT_DAYS"))
        s.snapshotDays = days(qEnvironmentVariable("VESKA_SNAPSHOT_DAYS"), "VESKA_SNAPSHOT_DAYS",
                              s.snapshotDays);
    return s;
}

} // namespace veska::session
