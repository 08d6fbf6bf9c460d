#pragma once
// The words the export services and the export dialog say to the user, in
// the session's language (report::activeLanguage(), which the host sets) or
// the one given. A line break inside a message is "\n".
//
//   messages::exportadoComSucesso(Language::English) == "Report exported successfully"
#include "platform/i18n/wordtable.h"
#include "platform/report/language.h"

#include <QString>

namespace veska::exporting::messages {

using i18n::Language;

enum class Message {
    ArquivoExiste,
    ExportadoComSucesso,
    ExportacaoConcluida,
    ErroAoGerarArquivo,
    PlanilhaNaoAbriu,
    CaminhoNaoInformado,
    TituloProcessoConcluido,
    TituloAdvertencia,
};

// The Portuguese texts are the system's own, kept as they were written.
inline constexpr i18n::WordTable<Message, 8> kWords{{{
    {Message::ArquivoExiste,
     "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?",
     "El archivo indicado ya existe. \n¿Desea sobrescribir el archivo existente?",
     "The file given already exists. \nDo you want to overwrite the existing file?"},
    {Message::ExportadoComSucesso, "Relatório exportado com sucesso", "Informe exportado con éxito",
     "Report exported successfully"},
    {Message::ExportacaoConcluida, "Exportação concluída! \nDeseja visualizar a planilha?",
     "¡Exportación concluida! \n¿Desea ver la planilla?",
     "Export finished! \nDo you want to see the spreadsheet?"},
    {Message::ErroAoGerarArquivo,
     "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
     "OpenOffice.",
     "¡Error al generar el archivo! Por favor verifique que esté instalado el programa: Office u "
     "OpenOffice.",
     "Error generating the file! Please check that Office or OpenOffice is installed."},
    {Message::PlanilhaNaoAbriu,
     "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum destes "
     "softwares estão instalado!",
     "No fue posible iniciar Microsoft Excel ni OpenOffice.\n¡Verifique que alguno de estos "
     "programas esté instalado!",
     "Could not start Microsoft Excel or OpenOffice.\nCheck that one of them is installed!"},
    {Message::CaminhoNaoInformado,
     "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!",
     "No se indicó la ruta para guardar el archivo. Por favor, ¡verifique!",
     "No path was given to save the file. Please check!"},
    {Message::TituloProcessoConcluido, ".:: Processo Concluído ::.", ".:: Proceso Concluido ::.",
     ".:: Process Finished ::."},
    {Message::TituloAdvertencia, ".:: Advertência ::.", ".:: Advertencia ::.", ".:: Warning ::."},
}}};
static_assert(kWords.followsTheEnum(), "the rows of the export's words must follow Message");
static_assert(kWords.complete(), "every export message has its three languages");

inline QString text(Message message, Language language = report::activeLanguage()) {
    return kWords.text(message, language);
}

// Each message by its name, said in the session's language or the one given:
// messages::arquivoExiste(), messages::arquivoExiste(Language::English).
struct Said {
    Message message;
    QString operator()(Language language = report::activeLanguage()) const {
        return text(message, language);
    }
};
inline constexpr Said arquivoExiste{Message::ArquivoExiste};
inline constexpr Said exportadoComSucesso{Message::ExportadoComSucesso};
inline constexpr Said exportacaoConcluida{Message::ExportacaoConcluida};
inline constexpr Said erroAoGerarArquivo{Message::ErroAoGerarArquivo};
inline constexpr Said planilhaNaoAbriu{Message::PlanilhaNaoAbriu};
inline constexpr Said caminhoNaoInformado{Message::CaminhoNaoInformado};
inline constexpr Said tituloProcessoConcluido{Message::TituloProcessoConcluido};
inline constexpr Said tituloAdvertencia{Message::TituloAdvertencia};

// The name of the sheet the component export writes: a name in the file,
// the same in every language.
inline QString planilhaRelatorio() {
    return QStringLiteral("Relatório");
}

} // namespace veska::exporting::messages
