#include "batchmessages.h"

#include <array>

namespace veska::host {

namespace {

struct Words {
    Message id;
    const char* portuguese;
    const char* spanish;
    const char* english;
};

// One row per message, in the order of the enum.
constexpr std::array<Words, 31> words{{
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
    {Message::BalanceOutOfRange, "--opening-balance: '%1' está fora do intervalo de -1e15 a 1e15",
     "--opening-balance: '%1' está fuera del intervalo de -1e15 a 1e15",
     "--opening-balance: '%1' is outside -1e15 to 1e15"},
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
    {Message::DocumentsWhat, "--report documents pede --day DATA ou --overdue (um dos dois)",
     "--report documents pide --day FECHA o --overdue (uno de los dos)",
     "--report documents needs --day DATE or --overdue (one of them)"},
    {Message::DayOutsidePeriod, "--day %1 fora do período de %2 a %3",
     "--day %1 fuera del período de %2 a %3", "--day %1 is outside the period %2 to %3"},
    {Message::DocumentsOnly, "--day e --overdue valem só com --report documents",
     "--day y --overdue valen solo con --report documents",
     "--day and --overdue go with --report documents only"},
}};

constexpr bool rowsFollowTheEnum() {
    for (std::size_t i = 0; i < words.size(); ++i)
        if (static_cast<std::size_t>(words[i].id) != i)
            return false;
    return true;
}
static_assert(rowsFollowTheEnum(), "the rows of the message table must follow the enum");

} // namespace

QString say(int language, Message message) {
    const Words& row = words[static_cast<std::size_t>(message)];
    switch (language) {
    case 2:
        return QString::fromUtf8(row.spanish);
    case 3:
        return QString::fromUtf8(row.english);
    default:
        return QString::fromUtf8(row.portuguese);
    }
}

} // namespace veska::host
