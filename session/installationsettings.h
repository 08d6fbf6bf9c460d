#pragma once
// Settings of the installation that the library needs when it connects by
// itself: the default server, login and password, and the password of the
// database role VESKA_USER. None of them is built in.
//
// They come from the environment (VESKA_SERVER_NAME, VESKA_USER_NAME,
// VESKA_PASSWORD, VESKA_ROLE_PASSWORD) or, for what the environment leaves
// unset, from an INI file: the path in VESKA_SETTINGS, else
// ~/.config/veska/fluxocaixa.ini, with the keys ServerName, UserName,
// Password and RolePassword in the [Database] group:
//
//   [Database]
//   ServerName=/srv/erp/veska.db
//   UserName=VESKA
//   Password=...
//   RolePassword=...
//
// A file that holds secrets and can be read by other users is refused
// (chmod 600 mends it). The values are never logged or shown.
#include <QString>

namespace veska::session {

struct InstallationSettings {
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;

    // Throws veska::Error when the file exists but is unsafe or unreadable.
    static InstallationSettings load();
    static QString settingsPath();
};

} // namespace veska::session
