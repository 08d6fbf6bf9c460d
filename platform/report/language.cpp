/*
 * Holds the report engine's words in three languages and composes the page-number and
 * search-status texts from them. text() picks the wording by id and language from a table checked
 * while compiling, and the composing functions fill its numbered places. They take the language as
 * an argument; the process-wide active language is one variable that callers read and pass on.
 */
#include "platform/report/language.h"

#include "platform/i18n/wordtable.h"

namespace veska::report {

namespace {

// Changing it does not touch strings already composed; they keep the language they were made in.
Language current = Language::Portuguese;

// One row per text; the order of the rows is the order of the enum.
constexpr i18n::WordTable<Text, 25> kWords{{{
    {Text::PageOf, "Página %1 de %2", "Página %1 de %2", "Page %1 of %2"},
    {Text::PageOnly, "Página %1", "Página %1", "Page %1"},
    {Text::Generating, "Gerando página %1...", "Generando página %1...", "Generating page %1..."},
    {Text::Cancelled, "Geração do relatório cancelada", "Generación del informe cancelada",
     "Report generation cancelled"},
    {Text::Failed, "Falha ao gerar o relatório", "Error al generar el informe",
     "Report generation failed"},
    {Text::NoPages, "Nenhuma página", "Ninguna página", "No pages"},
    {Text::NoPrinter, "Nenhuma impressora está instalada.", "No hay ninguna impresora instalada.",
     "No printer is installed."},
    {Text::PrinterNotFound, "A impressora \"%1\" não existe.", "La impresora \"%1\" no existe.",
     "There is no printer \"%1\"."},
    {Text::PrinterFailed, "Não foi possível iniciar a impressão em \"%1\".",
     "No fue posible iniciar la impresión en \"%1\".", "Could not start printing on \"%1\"."},
    {Text::PdfFailed, "Não foi possível gravar o arquivo PDF \"%1\".",
     "No fue posible grabar el archivo PDF \"%1\".", "Could not write the PDF file \"%1\"."},
    {Text::FileFailed, "Não foi possível gravar o arquivo \"%1\": %2",
     "No fue posible grabar el archivo \"%1\": %2", "Could not write the file \"%1\": %2"},
    {Text::NoPdfFileName, "Nenhum nome de arquivo foi informado para o PDF.",
     "No se informó ningún nombre de archivo para el PDF.", "No file name was given for the PDF."},
    {Text::FieldNotFound, "Campo \"%1\" não encontrado nos dados do relatório.",
     "Campo \"%1\" no encontrado en los datos del informe.",
     "Field \"%1\" not found in the report's data."},
    {Text::NoPrinterDevice, "Este programa não tem como imprimir relatórios.",
     "Este programa no tiene cómo imprimir informes.", "This program cannot print reports."},
    {Text::NoRoomOnPage,
     "O cabeçalho e o rodapé da página não deixam espaço para o conteúdo do relatório.",
     "El encabezado y el pie de página no dejan espacio para el contenido del informe.",
     "The page header and footer leave no room for the report's content."},
    {Text::FindCaption, "&Localizar:", "&Buscar:", "&Find:"},
    {Text::FindNext, "Próxima ocorrência (Enter, F3)", "Siguiente coincidencia (Enter, F3)",
     "Next hit (Enter, F3)"},
    {Text::FindPrevious, "Ocorrência anterior (Shift+F3)", "Coincidencia anterior (Shift+F3)",
     "Previous hit (Shift+F3)"},
    {Text::FindClose, "Fechar a busca (Esc)", "Cerrar la búsqueda (Esc)", "Close the search (Esc)"},
    {Text::FindHitOf, "Ocorrência %1 de %2", "Coincidencia %1 de %2", "Hit %1 of %2"},
    {Text::FindNoHit, "Nenhuma ocorrência de \"%1\"", "Ninguna coincidencia de \"%1\"",
     "No hit of \"%1\""},
    {Text::FindSoFar, "nas %1 páginas geradas até agora", "en las %1 páginas generadas hasta ahora",
     "in the %1 pages generated so far"},
    {Text::FindSearching, "Procurando \"%1\"...", "Buscando \"%1\"...", "Searching for \"%1\"..."},
    {Text::FindNoHitSoFar, "Nenhuma ocorrência", "Ninguna coincidencia", "No hit"},
    {Text::NotAFile,
     "\"%1\" não é um arquivo comum (é uma pasta, um dispositivo ou um pipe); escolha outro "
     "nome de arquivo",
     "\"%1\" no es un archivo común (es una carpeta, un dispositivo o una tubería); elija otro "
     "nombre de archivo",
     "\"%1\" is not a regular file (it is a folder, a device or a pipe); choose another file "
     "name"},
}}};
// Both checks run while compiling. A new Text value needs a row at the same position as in the
// enum, wording in all three languages, and the row count in the table's type raised to match.
static_assert(kWords.followsTheEnum(), "the rows of the word table must follow the order of Text");
static_assert(kWords.complete(), "every text of the engine has its three languages");

} // namespace

void setActiveLanguage(Language language) {
    current = language;
}

Language activeLanguage() {
    return current;
}

// The wording comes back with its %1 and %2 still in place; filling them is up to the caller.
QString text(Language language, Text id) {
    return kWords.text(id, language);
}

QString pageOfText(Language language, int page, int pageCount) {
    // A count of 0 or less means not known and picks the short form: in English, page 3 with count
    // 0 gives "Page 3", with count 12 "Page 3 of 12".
    if (pageCount <= 0)
        return text(language, Text::PageOnly).arg(page);
    // Each arg() fills the lowest-numbered place left, so the page must come before the count:
    // "Page %1 of %2" becomes "Page 3 of %2", then "Page 3 of 12".
    return text(language, Text::PageOf).arg(page).arg(pageCount);
}

QString pageOfPendingText(Language language, int page) {
    // Uses the row with a count, so the text already has the form it will take once the count is
    // known.
    return text(language, Text::PageOf).arg(page).arg(pageCountPending());
}

QString pageCountPending() {
    return QStringLiteral("…");
}

// Whether searchedPages is set tells the two forms apart, not its value: unset means the report is
// whole, while 0 means it still generates and has no page to search yet. The hit number is used
// only when hitCount is not 0.
QString findStatusText(Language language, const QString& pattern, int hit, int hitCount,
                       std::optional<int> searchedPages) {
    if (!searchedPages)
        return hitCount == 0 ? text(language, Text::FindNoHit).arg(pattern)
                             : text(language, Text::FindHitOf).arg(hit).arg(hitCount);
    // The pattern goes in by a single arg() and the other sentences are filled separately and
    // appended. In one chain of arg() calls, a pattern that itself contains "%1" would take a
    // number meant for a later place.
    QString status = text(language, Text::FindSearching).arg(pattern);
    // Before the first page the status ends here, as "No hit" would speak of pages that do not
    // exist yet. With pattern "x", hit 2 of 15 and 4 pages it goes on: Searching for "x"... Hit 2
    // of 15 in the 4 pages generated so far.
    if (*searchedPages > 0)
        status += QStringLiteral(" ") +
                  (hitCount == 0 ? text(language, Text::FindNoHitSoFar)
                                 : text(language, Text::FindHitOf).arg(hit).arg(hitCount)) +
                  QStringLiteral(" ") + text(language, Text::FindSoFar).arg(*searchedPages);
    return status;
}

} // namespace veska::report
