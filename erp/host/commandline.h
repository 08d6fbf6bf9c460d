#pragma once
// The shape of veska-host's command line, checked before Qt's parser reads
// it, so that every mistake is refused with a message in the session's
// language (exit status 2) instead of being guessed at:
//
//   an option the host does not know          --pfd x.pdf
//   an option without its value                --from            (or --from --to ...)
//   an option with an empty value              --companies ""
//   a value given to an option that takes none --print=yes
//   an option with a value given twice         --to 01/03/2024 --to 31/03/2024
//   an argument that belongs to no option      relatorio.pdf
//
//   const std::optional<QString> wrong = checkCommandLine(args, options, language);
//   if (wrong) fail(*wrong, 2);
//
// --help and --version are not checked here: they work anywhere on the line.
#include "platform/i18n/language.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace veska::host {

// The message for the first mistake of `arguments` (the program's name
// first, as QCoreApplication::arguments() gives them), or nothing.
std::optional<QString> checkCommandLine(const QStringList& arguments,
                                        const QList<QCommandLineOption>& options,
                                        i18n::Language language);

// Whether the line asks for the help or the version (before a "--").
bool asksForHelp(const QStringList& arguments);
bool asksForVersion(const QStringList& arguments);

// The language --language names as the line gives it, when it is a
// language code (1, 2, 3); else Portuguese. The messages about the line
// itself are in it.
i18n::Language languageOfLine(const QStringList& arguments);

} // namespace veska::host
