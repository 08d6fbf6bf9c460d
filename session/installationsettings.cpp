#include "installationsettings.h"

#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace veska::session {

QString InstallationSettings::settingsPath() {
    const QString path = qEnvironmentVariable("VESKA_SETTINGS");
    if (!path.isEmpty())
        return path;
    return QDir::homePath() + QStringLiteral("/.config/veska/fluxocaixa.ini");
}

InstallationSettings InstallationSettings::load() {
    InstallationSettings s;
    const QString path = settingsPath();
    const QFileInfo info(path);
    if (info.exists()) {
        const QFile::Permissions p = info.permissions();
        if (p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther))
            throw Error(QStringLiteral("O arquivo de configuração %1 pode ser lido ou alterado "
                                       "por outros usuários e guarda senhas. Restrinja o acesso "
                                       "ao dono (chmod 600) e tente novamente.")
                            .arg(path));
        if (!info.isReadable())
            throw Error(
                QStringLiteral("O arquivo de configuração %1 não pode ser lido.").arg(path));
        QSettings ini(path, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError)
            throw Error(QStringLiteral("O arquivo de configuração %1 está corrompido.").arg(path));
        ini.beginGroup(QStringLiteral("Database"));
        s.serverName = ini.value(QStringLiteral("ServerName")).toString();
        s.userName = ini.value(QStringLiteral("UserName")).toString();
        s.password = ini.value(QStringLiteral("Password")).toString();
        s.rolePassword = ini.value(QStringLiteral("RolePassword")).toString();
        s.erpRoutines = ini.value(QStringLiteral("ErpRoutines")).toString();
    }
    auto fromEnv = [](const char* name, QString& target) {
        if (qEnvironmentVariableIsSet(name))
            target = qEnvironmentVariable(name);
    };
    fromEnv("VESKA_SERVER_NAME", s.serverName);
    fromEnv("VESKA_USER_NAME", s.userName);
    fromEnv("VESKA_PASSWORD", s.password);
    fromEnv("VESKA_ROLE_PASSWORD", s.rolePassword);
    fromEnv("VESKA_ERP_ROUTINES", s.erpRoutines);
    return s;
}

} // namespace veska::session
