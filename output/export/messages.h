#pragma once
// The words the export services and the export dialog say to the user.
// A line break inside a message is "\n".
#include <QString>

namespace veska::exporting::messages {

inline QString arquivoExiste() {
    return QStringLiteral(
        "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
}
inline QString exportadoComSucesso() {
    return QStringLiteral("Relatório exportado com sucesso");
}
inline QString exportacaoConcluida() {
    return QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?");
}
inline QString erroAoGerarArquivo() {
    return QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                          "programa: Office ou OpenOffice.");
}
inline QString planilhaNaoAbriu() {
    return QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique "
                          "se algum destes softwares estão instalado!");
}
inline QString caminhoNaoInformado() {
    return QStringLiteral(
        "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");
}

inline QString tituloProcessoConcluido() {
    return QStringLiteral(".:: Processo Concluído ::.");
}
inline QString tituloAdvertencia() {
    return QStringLiteral(".:: Advertência ::.");
}

// The name of the sheet the component export writes.
inline QString planilhaRelatorio() {
    return QStringLiteral("Relatório");
}

} // namespace veska::exporting::messages
