// The system's words in each of its three languages, as each part that
// speaks them says them: the report engine (page count, viewer, errors), the
// balance chart, veska-host's messages, the export's message boxes and the
// failures of the database and the system. Every word of each table has its
// three texts, and the session's language is the one the export speaks.
#include "cashflow/balancechart.h"
#include "erp/host/batchmessages.h"
#include "output/export/messages.h"
#include "platform/i18n/systemerrors.h"
#include "platform/report/language.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

using veska::i18n::Language;

namespace {

namespace report = veska::report;
namespace cashflow = veska::cashflow;
namespace host = veska::host;
namespace messages = veska::exporting::messages;

// Every value of an enum that counts from 0 to `last`, in each language.
template <typename Id, typename Lookup>
void expectThreeTexts(const char* table, Id last, Lookup lookup) {
    // The bound is inclusive, so a table whose last word has the value 4 gets 5 words times 3
    // languages, 15 lookups. The enum must run from 0 without gaps, and the caller must pass its
    // final value: a word added after it would go unchecked until the call is changed.
    for (int i = 0; i <= static_cast<int>(last); ++i)
        for (Language language : {Language::Portuguese, Language::Spanish, Language::English})
            EXPECT_FALSE(lookup(static_cast<Id>(i), language).isEmpty())
                << table << ": word " << i << " in language " << static_cast<int>(language);
}

TEST(Words, EveryWordOfEveryTableHasItsThreeTexts) {
    // The lambdas bring the lookups to one order of arguments, word then language. The engine, the
    // chart and the host take the language first, the export takes the word first.
    expectThreeTexts("the engine's", report::Text::NotAFile,
                     [](report::Text id, Language l) { return report::text(l, id); });
    expectThreeTexts("the chart's", cashflow::ChartText::Month,
                     [](cashflow::ChartText id, Language l) { return cashflow::chartText(l, id); });
    expectThreeTexts("veska-host's", host::Message::SnapshotOfAnotherScope,
                     [](host::Message id, Language l) { return host::say(l, id); });
    expectThreeTexts("the export's", messages::Message::TituloAdvertencia,
                     [](messages::Message id, Language l) { return messages::text(id, l); });
}

TEST(Words, EachPartSpeaksEachLanguage) {
    // One row per phrase: how to get it in a given language, and the three texts expected.
    // std::function lets calls with different arguments, such as a page count or an error number,
    // share one table.
    struct Case {
        const char* name;
        std::function<QString(Language)> text;
        const char* portuguese;
        const char* spanish;
        const char* english;
    };
    // Texts with arguments are compared filled in, like page 2 of 5. The host's message on the
    // crossed minimum is compared as a pattern, its markers %1 to %5 still open, so a translation
    // that lost one would fail. The sheet's name ignores the language and must read the same three
    // times.
    const Case cases[] = {
        {"the engine's page count", [](Language l) { return report::pageOfText(l, 2, 5); },
         "Página 2 de 5", "Página 2 de 5", "Page 2 of 5"},
        {"the viewer's find status",
         [](Language l) { return report::findStatusText(l, "x", 0, 0); },
         "Nenhuma ocorrência de \"x\"", "Ninguna coincidencia de \"x\"", "No hit of \"x\""},
        {"the chart's daily title",
         [](Language l) { return cashflow::chartText(l, cashflow::ChartText::Title); },
         "Saldo por dia", "Saldo por día", "Balance per day"},
        {"the chart's weekly title",
         [](Language l) {
             // chartTitle picks the word for a periodicity and chartText reads it, so the row
             // checks the choice as well as the text.
             return cashflow::chartText(l, cashflow::chartTitle(cashflow::Periodicity::Weekly));
         },
         "Saldo por semana", "Saldo por semana", "Balance per week"},
        {"the chart's monthly title",
         [](Language l) {
             return cashflow::chartText(l, cashflow::chartTitle(cashflow::Periodicity::Monthly));
         },
         "Saldo por mês", "Saldo por mes", "Balance per month"},
        {"the chart's axis of months",
         [](Language l) {
             // The axis has its own choice of word: the same monthly periodicity gives "Mês" here
             // and "Saldo por mês" as the title.
             return cashflow::chartText(l, cashflow::chartAxis(cashflow::Periodicity::Monthly));
         },
         "Mês", "Mes", "Month"},
        {"the chart's minimum",
         [](Language l) { return cashflow::chartText(l, cashflow::ChartText::BelowMinimum); },
         "Abaixo do mínimo", "Por debajo del mínimo", "Below the minimum"},
        {"veska-host's bad language",
         [](Language l) { return host::say(l, host::Message::BadLanguage); },
         "--language deve ser 1, 2 ou 3", "--language debe ser 1, 2 o 3",
         "--language must be 1, 2 or 3"},
        {"veska-host's minimum crossed",
         [](Language l) { return host::say(l, host::Message::BelowMinimum); },
         "saldo abaixo do mínimo de %1 a partir de %2: o menor é %3 em %4, %5 dia(s) abaixo",
         "saldo por debajo del mínimo de %1 desde %2: el menor es %3 el %4, %5 día(s) por debajo",
         "balance below the minimum of %1 from %2: the lowest is %3 on %4, %5 day(s) below"},
        {"the export's file exists", [](Language l) { return messages::arquivoExiste(l); },
         "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?",
         "El archivo indicado ya existe. \n¿Desea sobrescribir el archivo existente?",
         "The file given already exists. \nDo you want to overwrite the existing file?"},
        {"the export's failure", [](Language l) { return messages::erroAoGerarArquivo(l); },
         "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
         "OpenOffice.",
         "¡Error al generar el archivo! Por favor verifique que esté instalado el programa: "
         "Office u OpenOffice.",
         "Error generating the file! Please check that Office or OpenOffice is installed."},
        {"the export's warning title", [](Language l) { return messages::tituloAdvertencia(l); },
         ".:: Advertência ::.", ".:: Advertencia ::.", ".:: Warning ::."},
        {"the export's sheet, a name in the file",
         [](Language) { return messages::planilhaRelatorio(); }, "Relatório", "Relatório",
         "Relatório"},
        {"a full disk", [](Language l) { return veska::i18n::systemErrorText(ENOSPC, l); },
         "não há espaço livre no disco", "no hay espacio libre en el disco",
         "there is no free space on the disk"},
        {"a file that cannot be written",
         [](Language l) { return veska::i18n::cannotWriteText("a.pdf", EACCES, l); },
         "não foi possível gravar o arquivo 'a.pdf': permissão negada",
         "no fue posible grabar el archivo 'a.pdf': permiso denegado",
         "could not write the file 'a.pdf': permission denied"},
    };
    for (const Case& c : cases) {
        // The phrase's name goes into the failure message, since the three checks below are the
        // same lines for every row.
        SCOPED_TRACE(c.name);
        // These checks are not fatal, so a wrong text in one language does not hide the other two.
        // The literals are decoded as UTF-8 to keep their accents.
        EXPECT_EQ(c.text(Language::Portuguese), QString::fromUtf8(c.portuguese));
        EXPECT_EQ(c.text(Language::Spanish), QString::fromUtf8(c.spanish));
        EXPECT_EQ(c.text(Language::English), QString::fromUtf8(c.english));
    }
}

TEST(Words, TheHostsNumberReachesEachPartAsItsLanguage) {
    // veska-host's --language number: 3 English, anything unknown Portuguese.
    EXPECT_EQ(host::say(veska::i18n::languageOf(3), host::Message::NoOutput),
              "give --pdf, --csv, --xlsx FILE or --print");
    // 9 names no language, so the text comes back in Portuguese, down to the placeholder ARQUIVO
    // where English has FILE.
    EXPECT_EQ(host::say(veska::i18n::languageOf(9), host::Message::NoOutput),
              "informe --pdf, --csv, --xlsx ARQUIVO ou --print");
    // The session's language (the host's parameter): the export's message
    // boxes speak it unless told another.
    struct Case {
        // The host's language number, passed through languageOf before it becomes the session's
        // language.
        int code;
        const char* done;
    };
    // The order matters: 0 comes last, after English, so its Portuguese text proves a real fall
    // back and not a language left over from the start.
    for (const Case& c :
         {Case{2, "Informe exportado con éxito"}, Case{3, "Report exported successfully"},
          Case{0, "Relatório exportado com sucesso"}}) {
        // This sets state shared beyond this test. exportadoComSucesso() is called without a
        // language below and takes the one set here.
        report::setActiveLanguage(veska::i18n::languageOf(c.code));
        EXPECT_EQ(messages::exportadoComSucesso(), QString::fromUtf8(c.done)) << c.code;
    }
    // Puts the shared language back so that later tests in the same process start in Portuguese.
    // The last row already leaves it there, but this line keeps that true if the rows are
    // reordered or a check is added.
    report::setActiveLanguage(Language::Portuguese);
}

} // namespace
