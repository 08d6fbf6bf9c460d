/*
 * Holds the wording of the batch mode's messages in Portuguese, Spanish and English, and turns a
 * caught exception into something that can be shown to the user. One constant table keeps a row
 * per message, and its order and completeness are tested while compiling. A lookup gives the text
 * for a language with its numbered markers still in place, so the values are filled in afterwards.
 * Exceptions take a separate path that does not touch the table: their own text is read first,
 * then the system failure behind them, if one is recognised, supplies a message in the session's
 * language. Nothing here writes to stderr or chooses an exit status.
 */
#include "batchmessages.h"

#include "platform/error.h"
#include "platform/i18n/systemerrors.h"
#include "platform/i18n/wordtable.h"

namespace veska::host {

namespace {

// One row per message, in the order of the enum.
constexpr i18n::WordTable<Message, 64> kWords{{{
    {Message::BadLanguage, "--language deve ser 1, 2 ou 3", "--language debe ser 1, 2 o 3",
     "--language must be 1, 2 or 3"},
    {Message::BadCompany, "--company deve ser o código de uma empresa",
     "--company debe ser el código de una empresa", "--company must be a company code"},
    {Message::BadAddress, "--db: endereço inválido; use postgresql://usuário@servidor:porta/banco",
     "--db: dirección inválida; use postgresql://usuario@servidor:puerto/base",
     "--db: invalid address; use postgresql://user@server:port/database"},
    {Message::PasswordInAddress,
     "--db: a senha não vai no endereço; use a variável VESKA_PASSWORD ou o arquivo de "
     "configuração",
     "--db: la contraseña no va en la dirección; use la variable VESKA_PASSWORD o el archivo de "
     "configuración",
     "--db: the password does not go in the address; use VESKA_PASSWORD or the settings file"},
    {Message::BadReport, "--report deve ser synthetic, analytic ou documents",
     "--report debe ser synthetic, analytic o documents",
     "--report must be synthetic, analytic or documents"},
    {Message::BadDate, "%1: data inválida '%2' (use dd/mm/aaaa)",
     "%1: fecha inválida '%2' (use dd/mm/aaaa)", "%1: invalid date '%2' (use dd/mm/yyyy)"},
    {Message::DateOutOfRange, "%1: a data '%2' está fora do intervalo de 01/01/1900 a 31/12/9999",
     "%1: la fecha '%2' está fuera del intervalo de 01/01/1900 a 31/12/9999",
     "%1: the date '%2' is outside 01/01/1900 to 31/12/9999"},
    {Message::PeriodReversed, "--from (%1) é posterior a --to (%2)",
     "--from (%1) es posterior a --to (%2)", "--from (%1) is after --to (%2)"},
    {Message::BadCompanyCode, "--companies: código de empresa inválido '%1'",
     "--companies: código de empresa inválido '%1'", "--companies: invalid company code '%1'"},
    {Message::RepeatedCompany, "--companies: a empresa %1 aparece mais de uma vez",
     "--companies: la empresa %1 aparece más de una vez",
     "--companies: company %1 is given more than once"},
    {Message::BadLocalCompany, "--local-company deve ser um código de empresa (0 para todas)",
     "--local-company debe ser un código de empresa (0 para todas)",
     "--local-company must be a company code (0 for all)"},
    {Message::BadOpeningBalance,
     "--opening-balance: '%1' não é um número (ponto como separador decimal)",
     "--opening-balance: '%1' no es un número (punto como separador decimal)",
     "--opening-balance: '%1' is not a number (full stop as the decimal mark)"},
    {Message::BalanceOutOfRange, "--opening-balance: '%1' está fora do intervalo de -1e13 a 1e13",
     "--opening-balance: '%1' está fuera del intervalo de -1e13 a 1e13",
     "--opening-balance: '%1' is outside -1e13 to 1e13"},
    {Message::NoOutput, "informe --pdf, --csv, --xlsx ARQUIVO ou --print",
     "indique --pdf, --csv, --xlsx ARCHIVO o --print", "give --pdf, --csv, --xlsx FILE or --print"},
    {Message::PrinterWithoutPrint, "--printer só vale com --print",
     "--printer solo vale con --print", "--printer goes with --print"},
    {Message::ChartNotSynthetic, "--chart só vale com --report synthetic",
     "--chart solo vale con --report synthetic", "--chart goes only with --report synthetic"},
    {Message::SameOutputTwice, "o arquivo '%1' foi indicado para mais de uma saída",
     "el archivo '%1' fue indicado para más de una salida",
     "the file '%1' is given for more than one output"},
    {Message::OutputIsDatabase, "'%1' é o banco de dados do ERP; escolha outro arquivo de saída",
     "'%1' es la base de datos del ERP; elija otro archivo de salida",
     "'%1' is the ERP database; choose another output file"},
    {Message::OutputNotAFile, "'%1' existe e não é um arquivo comum; nada foi gravado",
     "'%1' existe y no es un archivo común; no se grabó nada",
     "'%1' exists and is not a regular file; nothing was written"},
    {Message::OutputFolderMissing, "a pasta de '%1' não existe", "la carpeta de '%1' no existe",
     "the folder of '%1' does not exist"},
    {Message::OutputFolderClosed, "não é possível gravar na pasta de '%1'",
     "no es posible grabar en la carpeta de '%1'", "cannot write in the folder of '%1'"},
    {Message::DatabaseMissing,
     "banco de dados do ERP não encontrado: %1 (crie o de demonstração com scripts/demo)",
     "base de datos del ERP no encontrada: %1 (cree la de demostración con scripts/demo)",
     "ERP database not found: %1 (make the demo one with scripts/demo)"},
    {Message::NotAnErpDatabase, "'%1' não é um banco de dados do ERP: %2",
     "'%1' no es una base de datos del ERP: %2", "'%1' is not an ERP database: %2"},
    {Message::UserWithoutCompanies, "o usuário %1 não existe ou não tem acesso a nenhuma empresa",
     "el usuario %1 no existe o no tiene acceso a ninguna empresa",
     "user %1 does not exist or may see no company"},
    {Message::CompanyMissing, "a empresa %1 não existe", "la empresa %1 no existe",
     "company %1 does not exist"},
    {Message::CompanyNotPermitted, "a empresa %1 não está entre as permitidas ao usuário %2",
     "la empresa %1 no está entre las permitidas al usuario %2",
     "company %1 is not among those user %2 may see"},
    {Message::WriteFailed, "não foi possível gravar '%1': %2", "no fue posible grabar '%1': %2",
     "could not write '%1': %2"},
    {Message::DatabaseLocked,
     "o banco de dados está em uso por outro processo e não respondeu a tempo; tente de novo em "
     "instantes (%1)",
     "la base de datos está en uso por otro proceso y no respondió a tiempo; intente de nuevo en "
     "unos instantes (%1)",
     "the database is in use by another process and did not answer in time; try again shortly "
     "(%1)"},
    {Message::CurrentCompanyNotPermitted,
     "a empresa atual %1 (--company) não está entre as permitidas ao usuário %2; informe "
     "--local-company",
     "la empresa actual %1 (--company) no está entre las permitidas al usuario %2; indique "
     "--local-company",
     "the current company %1 (--company) is not among those user %2 may see; give "
     "--local-company"},
    {Message::DatabaseIsAFolder, "--db: '%1' é uma pasta, não um arquivo de banco de dados",
     "--db: '%1' es una carpeta, no un archivo de base de datos",
     "--db: '%1' is a folder, not a database file"},
    {Message::DatabaseIsAPipe, "--db: '%1' é um FIFO (pipe), não um arquivo de banco de dados",
     "--db: '%1' es un FIFO (tubería), no un archivo de base de datos",
     "--db: '%1' is a FIFO (pipe), not a database file"},
    {Message::DatabaseIsADevice, "--db: '%1' é um dispositivo, não um arquivo de banco de dados",
     "--db: '%1' es un dispositivo, no un archivo de base de datos",
     "--db: '%1' is a device, not a database file"},
    {Message::DatabaseIsNotAFile, "--db: '%1' não é um arquivo comum",
     "--db: '%1' no es un archivo común", "--db: '%1' is not a regular file"},
    {Message::ReadOnlyImpossible,
     "não é possível abrir o banco de dados do ERP %1 só para leitura, como o relatório o "
     "abre: %2",
     "no es posible abrir la base de datos del ERP %1 solo para lectura, como la abre el "
     "informe: %2",
     "the ERP database %1 cannot be opened read-only, as the report opens it: %2"},
    {Message::ServerDidNotAnswer,
     "o servidor de banco de dados não respondeu à conexão em %1 s; nada foi gravado (%2)",
     "el servidor de base de datos no respondió a la conexión en %1 s; no se grabó nada (%2)",
     "the database server did not answer the connection within %1 s; nothing was written (%2)"},
    {Message::RunTimedOut,
     "o relatório não terminou em %1 s (RunTimeout): o servidor de banco de dados não "
     "respondeu a tempo; nada foi gravado (%2)",
     "el informe no terminó en %1 s (RunTimeout): el servidor de base de datos no respondió a "
     "tiempo; no se grabó nada (%2)",
     "the report did not finish within %1 s (RunTimeout): the database server did not answer "
     "in time; nothing was written (%2)"},
    {Message::OutputLinkBroken, "'%1' é um link que não leva a nenhum arquivo; nada foi gravado",
     "'%1' es un enlace que no lleva a ningún archivo; no se grabó nada",
     "'%1' is a link that leads to no file; nothing was written"},
    {Message::OutputIsStream,
     "'%1' leva a um canal aberto do processo (como /dev/stdout), não a um arquivo; nada foi "
     "gravado",
     "'%1' lleva a un canal abierto del proceso (como /dev/stdout), no a un archivo; no se grabó "
     "nada",
     "'%1' leads to an open stream of the process (such as /dev/stdout), not to a file; nothing "
     "was written"},
    {Message::OutputLinkUntrusted,
     "'%1' é um link de outro usuário numa pasta compartilhada; nada foi gravado",
     "'%1' es un enlace de otro usuario en una carpeta compartida; no se grabó nada",
     "'%1' is another user's link in a shared folder; nothing was written"},
    {Message::OutputProtected,
     "'%1' está protegido contra alterações (imutável ou só acréscimo); nada foi gravado",
     "'%1' está protegido contra cambios (inmutable o solo anexar); no se grabó nada",
     "'%1' is protected against changes (immutable or append-only); nothing was written"},
    {Message::OutputOfAnotherUser,
     "'%1' pertence a outro usuário numa pasta compartilhada e não pode ser substituído; nada "
     "foi gravado",
     "'%1' pertenece a otro usuario en una carpeta compartida y no puede reemplazarse; no se "
     "grabó nada",
     "'%1' belongs to another user in a shared folder and cannot be replaced; nothing was "
     "written"},
    {Message::OutputChanged,
     "'%1' foi trocado por outro arquivo durante a execução; nada foi gravado",
     "'%1' fue cambiado por otro archivo durante la ejecución; no se grabó nada",
     "'%1' was changed for another file during the run; nothing was written"},
    {Message::FileTooLarge,
     "'%1' passaria do limite de tamanho de arquivo desta execução (ulimit -f: %2 bytes); nada "
     "foi gravado",
     "'%1' superaría el límite de tamaño de archivo de esta ejecución (ulimit -f: %2 bytes); no "
     "se grabó nada",
     "'%1' would be larger than this run's file size limit (ulimit -f: %2 bytes); nothing was "
     "written"},
    {Message::NotPutBack, "não foi possível restaurar '%1' (%2); o conteúdo anterior está em '%3'",
     "no fue posible restaurar '%1' (%2); el contenido anterior está en '%3'",
     "could not put '%1' back (%2); its previous content is in '%3'"},
    {Message::SizeLimitTooSmall,
     "o limite de tamanho de arquivo desta execução (ulimit -f: %1 bytes) não comporta os "
     "arquivos de trabalho do banco de dados (%2); nada foi gravado",
     "el límite de tamaño de archivo de esta ejecución (ulimit -f: %1 bytes) no admite los "
     "archivos de trabajo de la base de datos (%2); no se grabó nada",
     "this run's file size limit (ulimit -f: %1 bytes) is too small for the database's work "
     "files (%2); nothing was written"},
    {Message::UnknownOption, "opção desconhecida '%1' (--help lista as opções)",
     "opción desconocida '%1' (--help lista las opciones)",
     "unknown option '%1' (--help lists the options)"},
    {Message::MissingValue, "%1: falta o valor", "%1: falta el valor", "%1: the value is missing"},
    {Message::EmptyValue, "%1: o valor está vazio", "%1: el valor está vacío",
     "%1: the value is empty"},
    {Message::RepeatedOption, "%1 foi indicada mais de uma vez; indique-a uma vez só",
     "%1 fue indicada más de una vez; indíquela una sola vez",
     "%1 is given more than once; give it once"},
    {Message::UnexpectedValue, "%1 não aceita valor", "%1 no acepta valor", "%1 takes no value"},
    {Message::StrayArgument, "argumento '%1' sem opção (--help lista as opções)",
     "argumento '%1' sin opción (--help lista las opciones)",
     "argument '%1' belongs to no option (--help lists the options)"},
    {Message::DocumentsWhat, "--report documents pede --day DATA ou --overdue (um dos dois)",
     "--report documents pide --day FECHA o --overdue (uno de los dos)",
     "--report documents needs --day DATE or --overdue (one of them)"},
    {Message::DayOutsidePeriod, "--day %1 fora do período de %2 a %3",
     "--day %1 fuera del período de %2 a %3", "--day %1 is outside the period %2 to %3"},
    {Message::DocumentsOnly, "--day e --overdue valem só com --report documents",
     "--day y --overdue valen solo con --report documents",
     "--day and --overdue go with --report documents only"},
    {Message::BadMinimumBalance,
     "--minimum-balance: saldo mínimo inválido '%1' (um número finito dentro de ±1e13)",
     "--minimum-balance: saldo mínimo no válido '%1' (un número finito dentro de ±1e13)",
     "--minimum-balance: invalid minimum balance '%1' (a finite number within ±1e13)"},
    {Message::BadPeriodicity, "--periodicity: periodicidade inválida '%1' (day, week ou month)",
     "--periodicity: periodicidad no válida '%1' (day, week o month)",
     "--periodicity: invalid periodicity '%1' (day, week or month)"},
    {Message::SyntheticOnly, "%1 vale só com --report synthetic",
     "%1 vale solo con --report synthetic", "%1 goes with --report synthetic only"},
    {Message::BelowMinimum,
     "saldo abaixo do mínimo de %1 a partir de %2: o menor é %3 em %4, %5 dia(s) abaixo",
     "saldo por debajo del mínimo de %1 desde %2: el menor es %3 el %4, %5 día(s) por debajo",
     "balance below the minimum of %1 from %2: the lowest is %3 on %4, %5 day(s) below"},
    {Message::SnapshotSyntheticOnly, "--snapshot e --compare-with valem só com --report synthetic",
     "--snapshot y --compare-with valen solo con --report synthetic",
     "--snapshot and --compare-with go with --report synthetic only"},
    {Message::ComparisonNoWorkbook,
     "a comparação sai em --pdf, --csv, --print ou --workbook; --xlsx não vale com "
     "--compare-with",
     "la comparación sale en --pdf, --csv, --print o --workbook; --xlsx no vale con "
     "--compare-with",
     "the comparison goes to --pdf, --csv, --print or --workbook; --xlsx does not go with "
     "--compare-with"},
    {Message::SnapshotNotKept, "%1 O relatório foi gerado assim mesmo.",
     "%1 El informe se generó de todos modos.", "%1 The report was written all the same."},
    {Message::NoSnapshotToCompare,
     "não há comparação guardada destas empresas e empresa local para comparar (use --snapshot "
     "numa execução anterior)",
     "no hay comparación guardada de estas empresas y empresa local para comparar (use "
     "--snapshot en una ejecución anterior)",
     "there is no snapshot of these companies and local company to compare with (keep one with "
     "--snapshot first)"},
    {Message::CompareStoreMissing, "--compare-with %1: o arquivo não existe",
     "--compare-with %1: el archivo no existe", "--compare-with %1: the file does not exist"},
    {Message::SnapshotOfAnotherScope,
     "a comparação guardada %1 é de outro banco, usuário, empresas ou empresa local",
     "la comparación guardada %1 es de otra base, usuario, empresas o empresa local",
     "snapshot %1 is of another database, login, companies or local company"},
}}};
// The table is constexpr, so a row out of place stops the build instead of showing the wrong
// sentence at run time. Each row begins with its own enumerator, which gives the check something
// to compare with the row's position: exchanging the first two rows, BadLanguage and BadCompany,
// would fail here. A new message therefore needs three changes together: the enumerator, a row at
// the same place in the order, and the table's size, now 64 for the 64 rows above.
static_assert(kWords.followsTheEnum(), "the rows of the message table must follow the enum");
// A translation left out is also caught while compiling, so a lookup needs no fallback to another
// language. When a text changes, keep its markers the same in the three columns: the values are
// the same whatever the language, so %1 has to mean the same thing in each. In BelowMinimum, for
// example, %1 is the minimum, %2 the date it is first passed, %3 the lowest balance, %4 its date
// and %5 the number of days, in Portuguese, Spanish and English alike.
static_assert(kWords.complete(), "every message has its three languages");

} // namespace

// Returns the sentence as the table has it, with %1, %2 and the rest unfilled; the values go in
// afterwards, by QString::arg for instance. The number of values depends on the message: NoOutput
// takes none, BadDate takes the option and the text typed, BelowMinimum takes five. Values such as
// paths may themselves contain a percent sign and a digit. With chained arg calls, a path holding
// "%2" put in for %1 would then be taken for the next marker, whereas one arg call given all the
// strings replaces them in a single pass.
QString say(i18n::Language language, Message message) {
    // The table takes the message first and the language second, the reverse of this function's
    // own parameters. The lookup has no failure branch because the two assertions above have
    // already established that the rows match the enum and that the three languages are present.
    return kWords.text(message, language);
}

// Builds a two-part report from an exception: first the sentence to show, then the technical text
// behind it when the first part does not already say it. The parameter is a reference to the base
// class, so the real type of the exception is still there for the cast below and for failureOf; a
// copy made as std::exception would lose both the type and its message. Only a recognised system
// failure is worded in the given language. In the other case the exception's text goes out as it
// was written, whatever the language.
ErrorReport reportOf(const std::exception& error, i18n::Language language) {
    // The program's own Error already carries its message as Unicode text, so that is used
    // directly. Any other exception offers only the bytes of what(), which are read as UTF-8;
    // bytes that are not valid UTF-8 come out as replacement characters, not as a failure. The
    // cast is made on a pointer because a failed pointer cast gives null, while a failed reference
    // cast would throw std::bad_cast in the middle of reporting another error. Once the test has
    // passed, the static_cast needs no second check.
    const QString text = dynamic_cast<const Error*>(&error)
                             ? static_cast<const Error&>(error).message()
                             : QString::fromUtf8(error.what());
    // The classification is given the exception itself, not the text taken from it, and it is done
    // for the program's own Error as well as for other exceptions. An Error can therefore also end
    // up with the system failure's message in front and its own message behind.
    const i18n::Failure failure = i18n::failureOf(error);
    // None means that no system failure was recognised, not that there was no error. The
    // exception's text is then the best explanation there is, so it becomes the main sentence and
    // the second part stays at its default. Repeating the text there would show the same words
    // twice. An exception whose what() is "bad row" would give "bad row" and nothing after it.
    if (failure == i18n::Failure::None)
        return {text, {}};
    // The order matters: the sentence in the user's language comes first and the original text
    // second, so the exact cause is kept for whoever has to look into it. With the same "bad row"
    // text but a recognised failure, the first part would be the message for that failure and "bad
    // row" would move to the second.
    return {i18n::failureMessage(failure, language), text};
}

} // namespace veska::host
