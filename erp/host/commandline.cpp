/*
 * Reads the raw argument list without a parser, to learn whether help or version is asked for,
 * which language the messages use, and what the first mistake is. The first two questions look
 * only at what stands before a "--", through one shared helper. The check walks the whole list
 * itself and stops at the first mistake, returning its text already filled in. The language has to
 * be known before the check, which words its message in it.
 */
#include "commandline.h"

#include "batchmessages.h"

#include <QSet>

namespace veska::host {

namespace {

const QStringList kHelpNames{QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("-?"),
                             QStringLiteral("--help-all")};
const QStringList kVersionNames{QStringLiteral("-v"), QStringLiteral("--version")};

// The arguments before a "--", the program's name left out.
QStringList optionPart(const QStringList& arguments) {
    QStringList part = arguments.mid(1);
    // For "--print -- --help" only "--print" is returned, so that line does not ask for help.
    const qsizetype end = part.indexOf(QStringLiteral("--"));
    return end < 0 ? part : part.mid(0, end);
}

// Returns a pointer into the caller's list, usable only while that list lives unchanged, or null
// when no option has the name.
const QCommandLineOption* findOption(const QList<QCommandLineOption>& options,
                                     const QString& name) {
    for (const QCommandLineOption& o : options)
        if (o.names().contains(name))
            return &o;
    return nullptr;
}

} // namespace

bool asksForHelp(const QStringList& arguments) {
    for (const QString& a : optionPart(arguments))
        if (kHelpNames.contains(a))
            return true;
    return false;
}

bool asksForVersion(const QStringList& arguments) {
    for (const QString& a : optionPart(arguments))
        if (kVersionNames.contains(a))
            return true;
    return false;
}

i18n::Language languageOfLine(const QStringList& arguments) {
    const QStringList part = optionPart(arguments);
    // The first --language with a value decides, even when that value is no number: "--language x
    // --language 3" gives Portuguese. A bare --language at the end is passed over. mid(11) skips
    // the 11 characters of "--language=".
    for (qsizetype i = 0; i < part.size(); ++i) {
        QString value;
        if (part[i] == QLatin1String("--language") && i + 1 < part.size())
            value = part[i + 1];
        else if (part[i].startsWith(QLatin1String("--language=")))
            value = part[i].mid(11);
        else
            continue;
        bool ok = false;
        const int language = value.toInt(&ok);
        return ok ? i18n::languageOf(language) : i18n::Language::Portuguese;
    }
    return i18n::Language::Portuguese;
}

std::optional<QString> checkCommandLine(const QStringList& arguments,
                                        const QList<QCommandLineOption>& options,
                                        i18n::Language language) {
    QSet<QString> given;
    const QStringList args = arguments.mid(1);
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // A value never arrives here, because the loop steps over it together with its option. A
        // lone "-" is refused like any word without a dash.
        if (optionsEnded || !arg.startsWith(u'-') || arg == QLatin1String("-"))
            return say(language, Message::StrayArgument).arg(arg);
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Must come before the test for a double dash, which would refuse -h, -? and -v as
        // unknown.
        if (kHelpNames.contains(arg) || kVersionNames.contains(arg))
            continue;
        // Long options only, with their value after "=" or as the next
        // argument; a single dash names no option of the host but the help's.
        if (!arg.startsWith(QLatin1String("--")))
            return say(language, Message::UnknownOption).arg(arg);
        const qsizetype eq = arg.indexOf(u'=');
        // For "--to=01/03/2024" eq is 4 and mid(2, 2) gives "to"; without "=" the length -1 takes
        // the rest.
        const QString name = arg.mid(2, eq < 0 ? -1 : eq - 2);
        const QCommandLineOption* option = findOption(options, name);
        if (!option)
            return say(language, Message::UnknownOption).arg(eq < 0 ? arg : arg.left(eq));
        const QString shown = QStringLiteral("--") + name;
        if (option->valueName().isEmpty()) {
            // Even "--print=" with nothing after the sign is refused.
            if (eq >= 0)
                return say(language, Message::UnexpectedValue).arg(shown);
            continue;
        }
        QString value;
        if (eq >= 0) {
            value = arg.mid(eq + 1);
        } else {
            // The next argument is the value, unless it is another option
            // (a negative number is a value).
            if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--")))
                return say(language, Message::MissingValue).arg(shown);
            value = args[++i];
        }
        // A value of blanks alone counts as empty.
        if (value.trimmed().isEmpty())
            return say(language, Message::EmptyValue).arg(shown);
        // The option's first name is the key, so two names of one option count as a repeat.
        // Options without a value never get this far and may be repeated.
        const QString key = option->names().constFirst();
        if (given.contains(key))
            return say(language, Message::RepeatedOption).arg(shown);
        given.insert(key);
    }
    return std::nullopt;
}

} // namespace veska::host
