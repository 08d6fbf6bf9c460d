#pragma once
// Runs the host stand-in's batch mode as a user's script would: a process of
// its own, its exit and what it printed; and what a run left in a folder.
//
//   const HostRun r = runHost({"--db", db, "--report", "synthetic", "--csv", out});
//   EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

namespace veska::test {

inline const QString kHost = QStringLiteral(VESKA_BINARY_DIR "/bin/veska-host");

struct HostRun {
    int exitCode = -1;
    bool crashed = false;
    QString out, err;
};

// Runs veska-host with `args`; `environment` adds (or, with an empty value,
// removes) variables.
inline HostRun runHost(const QStringList& args,
                       const QList<std::pair<QString, QString>>& environment = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment)
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    p.setProcessEnvironment(env);
    p.start(kHost, args);
    p.waitForFinished(120000);
    return {p.exitCode(), p.exitStatus() != QProcess::NormalExit,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Every entry of a folder (hidden ones too) with a digest of its bytes: what
// a run left there, to compare with what was there before.
inline QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(dir.filePath(name));
        files[name] = f.open(QIODevice::ReadOnly)
                          ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                          : QByteArray("(not a file)");
    }
    return files;
}

} // namespace veska::test
