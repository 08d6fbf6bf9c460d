/*
 * Turns a database or system error into a Failure and then into a sentence in Portuguese, Spanish
 * or English that the user can act on. failureOf picks the mapping for the source of the error's
 * code; when the code is absent, unreadable as a number or too general, failureOfText searches the
 * message for known phrases instead. failureMessage then takes the sentence from a constant table,
 * while Failure::None leaves the caller with the error's own words. A second table words plain
 * errno values for use inside a longer sentence. A new Failure therefore needs a row of words and
 * also a mapping that yields it.
 */
#include "platform/i18n/systemerrors.h"

#include "platform/i18n/wordtable.h"

#include <QRegularExpression>

#include <cerrno>
#include <cstring>

namespace veska::i18n {

namespace {

// One row per failure, in the order of the enum; None has no words.
constexpr WordTable<Failure, 15> kFailures{{{
    {Failure::NotADatabase,
     "O arquivo indicado não é um banco de dados. Verifique se o caminho do banco de dados do "
     "ERP está certo.",
     "El archivo indicado no es una base de datos. Verifique que la ruta de la base de datos del "
     "ERP sea correcta.",
     "The file given is not a database. Check that the path of the ERP database is right."},
    {Failure::DatabaseDamaged,
     "O banco de dados está danificado e não pode ser lido. Peça ao administrador que o "
     "restaure a partir de uma cópia de segurança.",
     "La base de datos está dañada y no se puede leer. Pida al administrador que la restaure "
     "desde una copia de seguridad.",
     "The database is damaged and cannot be read. Ask the administrator to restore it from a "
     "backup."},
    {Failure::ReadOnlyDatabase,
     "O banco de dados só pode ser lido: não é possível gravar nele. Peça ao administrador "
     "permissão de gravação no banco de dados e na sua pasta.",
     "La base de datos es de solo lectura: no se puede grabar en ella. Pida al administrador "
     "permiso de escritura en la base de datos y en su carpeta.",
     "The database is read-only: nothing can be written to it. Ask the administrator for write "
     "permission on the database and its folder."},
    {Failure::DiskFull, "Não há espaço livre no disco. Libere espaço e tente de novo.",
     "No hay espacio libre en el disco. Libere espacio e intente de nuevo.",
     "There is no free space on the disk. Free some space and try again."},
    {Failure::DiskError,
     "Erro de leitura ou gravação no disco do banco de dados. Tente de novo; se o erro se "
     "repetir, avise o administrador.",
     "Error de lectura o escritura en el disco de la base de datos. Intente de nuevo; si el "
     "error se repite, avise al administrador.",
     "The database's disk could not be read or written. Try again; if the error comes back, "
     "tell the administrator."},
    {Failure::CannotOpenDatabase,
     "Não foi possível abrir o arquivo do banco de dados. Verifique se ele existe e se você tem "
     "acesso a ele e à sua pasta.",
     "No fue posible abrir el archivo de la base de datos. Verifique que exista y que usted "
     "tenga acceso a él y a su carpeta.",
     "The database file could not be opened. Check that it exists and that you may open it and "
     "its folder."},
    {Failure::DatabaseLocked,
     "O banco de dados está em uso por outro processo e não respondeu a tempo. Tente de novo em "
     "instantes.",
     "La base de datos está en uso por otro proceso y no respondió a tiempo. Intente de nuevo en "
     "unos instantes.",
     "The database is in use by another process and did not answer in time. Try again "
     "shortly."},
    {Failure::LoginRefused,
     "O servidor do banco de dados recusou o usuário ou a senha. Verifique o usuário e a senha "
     "nas configurações da instalação.",
     "El servidor de la base de datos rechazó el usuario o la contraseña. Verifique el usuario y "
     "la contraseña en la configuración de la instalación.",
     "The database server refused the user name or the password. Check both in the "
     "installation's settings."},
    {Failure::ServerUnreachable,
     "Não foi possível conectar ao servidor do banco de dados. Verifique se o servidor está no "
     "ar e se o endereço está certo, e tente de novo.",
     "No fue posible conectarse al servidor de la base de datos. Verifique que el servidor esté "
     "en funcionamiento y que la dirección sea correcta, e intente de nuevo.",
     "Could not connect to the database server. Check that the server is running and that its "
     "address is right, then try again."},
    {Failure::ConnectionLost,
     "A conexão com o servidor do banco de dados foi perdida. Quando o servidor estiver no ar, "
     "entre de novo no sistema e repita a operação.",
     "Se perdió la conexión con el servidor de la base de datos. Cuando el servidor esté en "
     "funcionamiento, entre de nuevo al sistema y repita la operación.",
     "The connection to the database server was lost. Once the server is running, start the "
     "system again and repeat what you were doing."},
    {Failure::StatementTimeout,
     "A consulta demorou mais que o tempo permitido pelo servidor e foi cancelada. Reduza o "
     "período ou as empresas e tente de novo.",
     "La consulta tardó más que el tiempo permitido por el servidor y fue cancelada. Reduzca el "
     "período o las empresas e intente de nuevo.",
     "The query took longer than the server allows and was cancelled. Choose a shorter period "
     "or fewer companies and try again."},
    {Failure::PermissionDenied,
     "Você não tem permissão para esta operação. Peça acesso ao administrador.",
     "Usted no tiene permiso para esta operación. Pida acceso al administrador.",
     "You do not have permission for this operation. Ask the administrator for access."},
    {Failure::DatabaseNotFound,
     "O banco de dados indicado não existe no servidor. Verifique o nome do banco de dados nas "
     "configurações da instalação.",
     "La base de datos indicada no existe en el servidor. Verifique el nombre de la base de "
     "datos en la configuración de la instalación.",
     "The database named does not exist on the server. Check its name in the installation's "
     "settings."},
    {Failure::TooManyConnections,
     "O servidor do banco de dados não aceita mais conexões no momento. Tente de novo em "
     "instantes.",
     "El servidor de la base de datos no acepta más conexiones en este momento. Intente de "
     "nuevo en unos instantes.",
     "The database server takes no more connections at the moment. Try again shortly."},
    {Failure::OutOfMemory,
     "Faltou memória para concluir a operação. Feche outros programas e tente de novo.",
     "Faltó memoria para concluir la operación. Cierre otros programas e intente de nuevo.",
     "There was not enough memory to finish. Close other programs and try again."},
}}};

// The 1 is the value of the first row's key: None is 0 and has no row, so the first row holds
// NotADatabase (1) and the last one OutOfMemory (15). A Failure put in the middle of the enum
// shifts those after it, so its row goes in at the same place and the 15 in the table's type grows
// with it.
static_assert(kFailures.followsTheEnum(1), "the rows of the failure table must follow the enum");
// A missing translation stops the build instead of reaching the user as an empty message, which is
// also what Failure::None gives.
static_assert(kFailures.complete(), "every failure has its three languages");

// SQLite's primary result codes (the low byte of an extended one).
Failure failureOfSqlite(int code) {
    // SQLITE_READONLY_DBMOVED: the file was removed or renamed under the
    // open connection.
    if (code == 1032)
        return Failure::CannotOpenDatabase;
    // An extended code keeps the primary code in its low byte and the detail above it. 522 is 2 *
    // 256 + 10, so the mask leaves 10 and the answer is DiskError. 1032 is 4 * 256 + 8 and would
    // come out as ReadOnlyDatabase here, which is why it is caught before the mask.
    switch (code & 0xff) {
    case 3:  // SQLITE_PERM
    case 23: // SQLITE_AUTH
        return Failure::PermissionDenied;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return Failure::DatabaseLocked;
    case 7: // SQLITE_NOMEM
        return Failure::OutOfMemory;
    case 8: // SQLITE_READONLY
        return Failure::ReadOnlyDatabase;
    case 10: // SQLITE_IOERR
        return Failure::DiskError;
    case 11: // SQLITE_CORRUPT
        return Failure::DatabaseDamaged;
    case 13: // SQLITE_FULL
        return Failure::DiskFull;
    case 14: // SQLITE_CANTOPEN
        return Failure::CannotOpenDatabase;
    case 26: // SQLITE_NOTADB
        return Failure::NotADatabase;
    default:
        // Codes such as 19 (SQLITE_CONSTRAINT) speak of the statement rather than of the state of
        // the database. failureOf returns this None as it is, without trying the text.
        return Failure::None;
    }
}

// Tries the whole state against the table first and its class only afterwards. 08001 is therefore
// ServerUnreachable, while 08006, which has no row, falls through to the class test and becomes
// ConnectionLost. With the class test first, the rows for 08001 and 08004 would never be reached.
Failure failureOfSqlstate(const QString& state) {
    // No state appears twice, so the order of the rows carries no meaning. The states are plain
    // ASCII, which lets the loop compare them as Latin-1 without building a QString for each row.
    static const struct {
        const char* state;
        Failure failure;
    } states[] = {
        {"08001", Failure::ServerUnreachable}, // sqlclient_unable_to_establish_sqlconnection
        {"08004", Failure::LoginRefused},      // sqlserver_rejected_establishment
        {"28000", Failure::LoginRefused},      // the login refused
        {"28P01", Failure::LoginRefused},      // invalid_password
        {"3D000", Failure::DatabaseNotFound},  // invalid_catalog_name
        {"42501", Failure::PermissionDenied},  // insufficient_privilege
        {"25006", Failure::ReadOnlyDatabase},  // read_only_sql_transaction
        {"53100", Failure::DiskFull},          // disk_full
        {"53200", Failure::OutOfMemory},       // out_of_memory
        {"53300", Failure::TooManyConnections},
        {"55P03", Failure::DatabaseLocked},    // lock_not_available
        {"57014", Failure::StatementTimeout},  // query_canceled
        {"57P01", Failure::ConnectionLost},    // admin_shutdown
        {"57P02", Failure::ConnectionLost},    // crash_shutdown
        {"57P03", Failure::ServerUnreachable}, // cannot_connect_now
        {"58030", Failure::DiskError},         // io_error
        {"XX001", Failure::DatabaseDamaged},   // data_corrupted
        {"XX002", Failure::DatabaseDamaged},   // index_corrupted
    };
    for (const auto& s : states)
        if (state == QLatin1String(s.state))
            return s.failure;
    // The rest of class 08 is a connection that broke.
    if (state.startsWith(QLatin1String("08")))
        return Failure::ConnectionLost;
    // States about the statement itself, such as 42P01 (undefined_table) or 23505
    // (unique_violation), end here. As with SQLite, failureOf does not go on to the text after
    // this None.
    return Failure::None;
}

// Knows fewer errors than kErrnoWords does. ENOENT and EBUSY, for example, have words there but
// give None here, so systemErrorText is the way to word them.
Failure failureOfErrno(int errnum) {
    switch (errnum) {
    case ENOSPC:
    case EDQUOT:
        return Failure::DiskFull;
    case EIO:
        return Failure::DiskError;
    case EACCES:
    case EPERM:
    // A read-only file system counts as a missing permission here and not as ReadOnlyDatabase,
    // whose sentences speak of the database and its folder.
    case EROFS:
        return Failure::PermissionDenied;
    case ENOMEM:
        return Failure::OutOfMemory;
    default:
        return Failure::None;
    }
}

// By errno; an error not here keeps the system's own (English) words.
constexpr WordTable<int, 18> kErrnoWords{{{
    {ENOSPC, "não há espaço livre no disco", "no hay espacio libre en el disco",
     "there is no free space on the disk"},
    {EDQUOT, "a cota de disco do usuário se esgotou", "se agotó la cuota de disco del usuario",
     "the user's disk quota is used up"},
    {EACCES, "permissão negada", "permiso denegado", "permission denied"},
    {EPERM, "operação não permitida", "operación no permitida", "operation not permitted"},
    {EROFS, "o disco só pode ser lido", "el disco es de solo lectura", "the disk is read-only"},
    {ENOENT, "o arquivo ou a pasta não existe", "el archivo o la carpeta no existe",
     "no such file or folder"},
    {ENOTDIR, "uma parte do caminho não é uma pasta", "una parte de la ruta no es una carpeta",
     "a part of the path is not a folder"},
    {EISDIR, "o caminho é uma pasta", "la ruta es una carpeta", "the path is a folder"},
    {EEXIST, "o arquivo já existe", "el archivo ya existe", "the file already exists"},
    {EIO, "erro de leitura ou gravação no disco", "error de lectura o escritura en el disco",
     "the disk could not be read or written"},
    {EFBIG, "o arquivo passa do tamanho permitido", "el archivo supera el tamaño permitido",
     "the file is larger than allowed"},
    {EMFILE, "há arquivos abertos demais", "hay demasiados archivos abiertos",
     "too many files are open"},
    {ENFILE, "há arquivos abertos demais no sistema",
     "hay demasiados archivos abiertos en el sistema", "too many files are open in the system"},
    {ENOMEM, "falta memória", "falta memoria", "there is not enough memory"},
    {ENAMETOOLONG, "o nome do arquivo é longo demais", "el nombre del archivo es demasiado largo",
     "the file name is too long"},
    {ELOOP, "o caminho tem ligações simbólicas demais",
     "la ruta tiene demasiados enlaces simbólicos", "the path has too many symbolic links"},
    {EXDEV, "o arquivo não pode ser movido para outro disco",
     "el archivo no se puede mover a otro disco", "the file cannot be moved to another disk"},
    {EBUSY, "o arquivo está em uso", "el archivo está en uso", "the file is in use"},
}}};
// Only completeness is checked. The keys are the platform's errno numbers, which the rows do not
// follow in any numeric order, so there is no enum order to compare them with.
static_assert(kErrnoWords.complete(), "every system error has its three languages");

// The words of the failures that are not the database's.
enum class OwnWord { CannotWrite, Unworded, Textless, TechnicalDetail };

// The CannotWrite row is a pattern: %1 is the file name and %2 the words for the errno, and
// cannotWriteText fills both. Each language must keep the two markers, though a translation may
// put them in another order. The other three rows are finished texts and take no arguments.
constexpr WordTable<OwnWord, 4> kOwnWords{{{
    {OwnWord::CannotWrite, "não foi possível gravar o arquivo '%1': %2",
     "no fue posible grabar el archivo '%1': %2", "could not write the file '%1': %2"},
    {OwnWord::Unworded,
     "Ocorreu um erro, e o banco de dados não pôde ser consultado para descrevê-lo. Tente de "
     "novo; se o erro se repetir, copie as informações técnicas (botão direito do mouse) e "
     "envie ao suporte.",
     "Ocurrió un error, y no fue posible consultar la base de datos para describirlo. Intente "
     "de nuevo; si el error se repite, copie la información técnica (botón derecho del ratón) "
     "y envíela al soporte.",
     "An error occurred, and the database could not be asked to describe it. Try again; if "
     "it comes back, copy the technical information (right mouse button) and send it to "
     "support."},
    {OwnWord::Textless,
     "Ocorreu um erro que não trouxe descrição. Tente de novo; se o erro se repetir, avise o "
     "suporte.",
     "Ocurrió un error que no trajo descripción. Intente de nuevo; si el error se repite, avise "
     "al soporte.",
     "An error occurred without a description. Try again; if it comes back, tell support."},
    {OwnWord::TechnicalDetail, "detalhe técnico", "detalle técnico", "technical detail"},
}}};
// No starting value is passed, unlike for kFailures: the first row is CannotWrite, whose value is
// 0.
static_assert(kOwnWords.followsTheEnum(), "the rows of the own words must follow OwnWord");
static_assert(kOwnWords.complete(), "every own word has its three languages");

// The engine's words, in the order they are tried; the first that occurs
// (without regard to case) names the failure.
const struct {
    // Held as UTF-8, because some rows have accented letters; failureOfText decodes them with
    // fromUtf8, and reading them as Latin-1 would keep those rows from matching. The words are
    // searched for literally and not as a pattern, so the dot in "pg_hba.conf" is just a dot.
    const char* words;
    // A message can hold the words of two failures, and then the upper row decides. "could not
    // receive data from server: Connection refused" gives ConnectionLost, because that phrase
    // stands above "Connection refused". A new row whose words can occur together with others must
    // be placed with this in mind.
    Failure failure;
} texts[] = {
    {"file is not a database", Failure::NotADatabase},
    {"database disk image is malformed", Failure::DatabaseDamaged},
    {"attempt to write a readonly database", Failure::ReadOnlyDatabase},
    {"database or disk is full", Failure::DiskFull},
    {"No space left on device", Failure::DiskFull},
    {"could not extend file", Failure::DiskFull},
    {"disk I/O error", Failure::DiskError},
    {"unable to open database file", Failure::CannotOpenDatabase},
    {"Database file not found", Failure::CannotOpenDatabase},
    {"Database file cannot be read", Failure::CannotOpenDatabase},
    {"database is locked", Failure::DatabaseLocked},
    {"database table is locked", Failure::DatabaseLocked},
    {"password authentication failed", Failure::LoginRefused},
    {"no password supplied", Failure::LoginRefused},
    {"authentication failed for user", Failure::LoginRefused},
    {"no pg_hba.conf entry", Failure::LoginRefused},
    {"ORA-01017", Failure::LoginRefused},
    {"terminating connection", Failure::ConnectionLost},
    {"server closed the connection unexpectedly", Failure::ConnectionLost},
    {"no connection to the server", Failure::ConnectionLost},
    {"the connection to the database is closed", Failure::ConnectionLost},
    {"connection to server was lost", Failure::ConnectionLost},
    {"could not receive data from server", Failure::ConnectionLost},
    {"could not send data to server", Failure::ConnectionLost},
    {"SSL connection has been closed unexpectedly", Failure::ConnectionLost},
    {"ORA-03113", Failure::ConnectionLost},
    {"ORA-03114", Failure::ConnectionLost},
    {"ORA-12541", Failure::ServerUnreachable},
    {"Connection refused", Failure::ServerUnreachable},
    // The system's words for a refused or unreachable server in a Brazilian
    // or Spanish session (libpq puts them inside its own).
    {"Conexão recusada", Failure::ServerUnreachable},
    {"Não há rota para o host", Failure::ServerUnreachable},
    {"A rede está fora de alcance", Failure::ServerUnreachable},
    {"Tempo esgotado para conexão", Failure::ServerUnreachable},
    {"Conexión rehusada", Failure::ServerUnreachable},
    {"could not connect to server", Failure::ServerUnreachable},
    {"could not translate host name", Failure::ServerUnreachable},
    {"No route to host", Failure::ServerUnreachable},
    {"Network is unreachable", Failure::ServerUnreachable},
    {"timeout expired", Failure::ServerUnreachable},
    {"the database system is starting up", Failure::ServerUnreachable},
    {"the database system is shutting down", Failure::ServerUnreachable},
    {"canceling statement due to statement timeout", Failure::StatementTimeout},
    {"permission denied", Failure::PermissionDenied},
    {"too many clients", Failure::TooManyConnections},
    {"remaining connection slots are reserved", Failure::TooManyConnections},
    {"out of memory", Failure::OutOfMemory},
};

} // namespace

// Goes from the specific to the general: the phrases of the table, then a missing role or
// database, then any failed connection. An empty text matches none of them and gives None. The
// answer depends on the language of the message, so an engine that answers in other words than
// those listed is not recognised here.
Failure failureOfText(const QString& text) {
    // Searches anywhere in the text, since drivers wrap the engine's words in their own. Ignoring
    // case lets the one row "permission denied" also find the system's "Permission denied".
    for (const auto& t : texts)
        if (text.contains(QString::fromUtf8(t.words), Qt::CaseInsensitive))
            return t.failure;
    // A login or a database that does not exist, as the server answers a
    // connection (FATAL); the same words about a table are the ERP's to word.
    static const QRegularExpression missingRole(
        QStringLiteral("FATAL:\\s+role \"[^\"]*\" does not exist"));
    // Requiring FATAL: is what tells a refused connection from a failed statement, which the
    // server marks ERROR:. The \s+ accepts the two spaces that PostgreSQL prints after the colon,
    // and [^"]* lets the quoted name be anything, even empty. The expressions are static, so each
    // is compiled once, on first use.
    static const QRegularExpression missingDatabase(
        QStringLiteral("FATAL:\\s+database \"[^\"]*\" does not exist"));
    // Both tests must come before the general one below. libpq can report 'connection to server at
    // "db", port 5432 failed: FATAL:  database "erp" does not exist', which fits the general
    // expression too; tested in the other order, it would be ServerUnreachable and send the user
    // to check a server that is running.
    if (missingRole.match(text).hasMatch())
        return Failure::LoginRefused;
    if (missingDatabase.match(text).hasMatch())
        return Failure::DatabaseNotFound;
    // Any other connection libpq could not make, whatever its words after.
    static const QRegularExpression notConnected(
        QStringLiteral("^connection to server (at|on) .* failed"));
    // The expression is anchored at the start, so leading blanks or line breaks from a driver have
    // to go first. The dot does not match a line break, so " failed" must stand on the same line
    // as the opening words.
    if (notConnected.match(text.trimmed()).hasMatch())
        return Failure::ServerUnreachable;
    // None is a normal answer: the text belongs to no failure of the table, and the caller shows
    // it as it is.
    return Failure::None;
}

// A usable code decides alone, even when its answer is None; the message is read only when a case
// of the switch breaks. A SQLite code of "5" gives DatabaseLocked whatever the message says, while
// "1" or an empty code goes on to failureOfText.
Failure failureOf(const Error& error) {
    const ErrorCode& code = error.code();
    // toInt returns 0 both for "0" and for a code it cannot read, so this flag, and not the value,
    // tells whether there was a number.
    bool numeric = false;
    switch (code.source) {
    case ErrorCode::Source::Sqlite: {
        // The low byte is compared below, so the extended forms of the generic error go to the
        // text as well: 257 is 256 + 1 and leaves 1.
        const int value = code.value.toInt(&numeric);
        // SQLITE_ERROR (1) is any failing statement: only its words tell.
        if (numeric && (value & 0xff) != 1)
            return failureOfSqlite(value);
        break;
    }
    case ErrorCode::Source::Postgres:
        // An empty state means the server never gave one, as when the connection itself could not
        // be made. Passing it on would give None and hide what the message says.
        if (!code.value.isEmpty())
            return failureOfSqlstate(code.value);
        break;
    case ErrorCode::Source::System: {
        const int value = code.value.toInt(&numeric);
        // Without this test an unreadable code would be looked up as errno 0 and end as None, and
        // the message would never be searched.
        if (numeric)
            return failureOfErrno(value);
        break;
    }
    // Written out in place of a default, so that a compiler that checks switches over enums can
    // warn when Source gains a value.
    case ErrorCode::Source::None:
        break;
    }
    // Reached only when the switch has not returned, that is, when the code could not decide.
    return failureOfText(error.message());
}

Failure failureOf(const std::exception& error) {
    // Which overload runs is settled by the static type, so an Error caught as std::exception
    // arrives here. The cast recovers it together with its code, which a search of the text alone
    // would lose. The pointer form gives null for other types, where the reference form would
    // throw.
    if (const auto* e = dynamic_cast<const Error*>(&error))
        return failureOf(*e);
    // Bytes that are not valid UTF-8 become replacement characters, so the ASCII phrases around
    // them can still be found.
    return failureOfText(QString::fromUtf8(error.what()));
}

QString failureMessage(Failure failure, Language language) {
    // None has no row to be found, so a caller can test the result for emptiness instead of
    // testing the failure first.
    return kFailures.text(failure, language);
}

QString systemErrorText(int errnum, Language language) {
    const QString words = kErrnoWords.text(errnum, language);
    // Empty means that the errno has no row, since every row is checked at build time to have its
    // three languages.
    if (!words.isEmpty())
        return words;
    // strerror answers in the encoding of the locale and may reuse its buffer on the next call, so
    // the text is decoded into a QString at once. The number stays in the result because the words
    // may be in another language than the sentence around them: on Linux, 32 gives "Broken pipe
    // (errno 32)".
    return QStringLiteral("%1 (errno %2)")
        .arg(QString::fromLocal8Bit(std::strerror(errnum)))
        .arg(errnum);
}

QString cannotWriteText(const QString& fileName, int errnum, Language language) {
    // Both values go into one call of arg, which replaces the markers in a single pass. With two
    // chained calls, a file named "a%2.csv" would have the %2 in its own name replaced by the
    // errno's words.
    return kOwnWords.text(OwnWord::CannotWrite, language)
        .arg(fileName, systemErrorText(errnum, language));
}

// The text sends the user to the right mouse button for the technical information, so it fits only
// a place that offers that, and not the output of a batch run.
QString unwordedErrorMessage(Language language) {
    return kOwnWords.text(OwnWord::Unworded, language);
}

// Kept apart from the unworded message because there is no description to copy: the user is only
// asked to tell support.
QString textlessErrorMessage(Language language) {
    return kOwnWords.text(OwnWord::Textless, language);
}

// Comes in lower case and without a colon, so the caller adds whatever punctuation its layout
// needs.
QString technicalDetailLabel(Language language) {
    return kOwnWords.text(OwnWord::TechnicalDetail, language);
}

} // namespace veska::i18n
