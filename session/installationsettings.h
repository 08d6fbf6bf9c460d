#pragma once
// Settings of the installation that the library needs when it connects by
// itself: the default server, login and password, the password of the
// database role VESKA_USER, and, for a SQLite database, the ERP's routines
// as a SQLite extension. None of the secrets is built in.
//
// They come from the environment (VESKA_SERVER_NAME, VESKA_USER_NAME,
// VESKA_PASSWORD, VESKA_ROLE_PASSWORD, VESKA_ERP_ROUTINES,
// VESKA_CONNECT_TIMEOUT, VESKA_RUN_TIMEOUT) or, for what the environment
// leaves unset, from an INI file: the path in VESKA_SETTINGS, else
// ~/.config/veska/fluxocaixa.ini, with the keys ServerName, UserName,
// Password, RolePassword, ErpRoutines, ConnectTimeout and RunTimeout in the
// [Database] group:
//
//   [Database]
//   ServerName=/srv/erp/veska.db
//   UserName=VESKA
//   Password=...
//   RolePassword=...
//   ErpRoutines=/opt/veska/lib/libveska_erp_sqlite.so
//   ConnectTimeout=10
//   RunTimeout=600
//
// A file that holds secrets and can be read by other users is refused
// (chmod 600 mends it), and so is anything but a regular file (a FIFO would
// block the read), told by what it is before it is opened. The values are
// never logged or shown.
#include <QString>

namespace veska::session {

struct InstallationSettings {
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;
    // The SQLite extension that brings the ERP's routines; empty: the one
    // beside the library (erpRoutinesExtension()).
    QString erpRoutines;
    // Seconds a database server may take to answer a connection.
    int connectTimeout = 10;
    // Seconds a batch run may take on the database before it is given up:
    // a server that stops answering mid-run (a stopped process, a lost
    // network) would otherwise keep it waiting for ever.
    int runTimeout = 600;
    // The user's store of report snapshots (empty: the one under the user's
    // data folder) and the days a snapshot is kept: Store and KeepDays in the
    // [Snapshots] group, or VESKA_SNAPSHOT_STORE and VESKA_SNAPSHOT_DAYS.
    QString snapshotStore;
    int snapshotDays = 90;

    // Throws veska::Error when the file exists but is unsafe or unreadable.
    static InstallationSettings load();
    static QString settingsPath();
};

} // namespace veska::session
