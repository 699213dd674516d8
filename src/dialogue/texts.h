// Every text the program shows or writes, as code page 850 bytes. Accented
// letters are escapes: \x82 e-acute, \x87 c-cedilla, \xC6 a-tilde,
// \xA1 i-acute, \xB5 A-acute, \xB6 A-circumflex.
#pragma once

#include <string_view>

namespace texts {

using namespace std::string_view_literals;

// Fixed texts of the program that name where to learn more. We own no web
// address, so they point at the program's own manual.
inline constexpr std::string_view maker_web_address = "O README DO CALCAIXA"sv;
inline constexpr std::string_view notice_text = "CALCAIXA: PROJETO DE CAIXAS SELADAS E DUTADAS"sv;

// Banner.
inline constexpr std::string_view banner_rule =
    "========================================================="sv;  // 57
inline constexpr std::string_view apostila = "APOSTILA"sv;
inline constexpr std::string_view title = "\"QUARVELINA\""sv;
inline constexpr std::string_view visite = "VISITE "sv;
inline constexpr std::string_view para = " PARA"sv;
inline constexpr std::string_view adquirir = "ADIQUIRIR A SUA"sv;

// Driver data and recommendation.
inline constexpr std::string_view prompt_code =
    "Codigo do Alto falante (at\x82 10 caracteres sem espa\x87o)"sv;
inline constexpr std::string_view prompt_vas = "VAS"sv;
inline constexpr std::string_view prompt_qts = "QTS"sv;
inline constexpr std::string_view prompt_fs = "FS"sv;
inline constexpr std::string_view prompt_qes = "QES (digite 0 se n\xC6o conhecer)"sv;
inline constexpr std::string_view ebp_ratio = "Rela\x87\xC6o EBP = "sv;
inline constexpr std::string_view recommended = "Recomenda-se"sv;
inline constexpr std::string_view sealed_box = "caixa selada"sv;
inline constexpr std::string_view vented_box = "caixa dutada (bass-reflex)"sv;
inline constexpr std::string_view cindic_sealed = "   FALANTE INDICADO PARA SELADAS   "sv;
inline constexpr std::string_view cindic_vented = "   FALANTE INDICADO PARA DUTADAS   "sv;

// Design menu and after-design menus.
inline constexpr std::string_view choose_box = "Escolha a caixa:"sv;
inline constexpr std::string_view choice_sealed = "1)-Selada"sv;
inline constexpr std::string_view choice_vented = "2)-Bass-Reflex"sv;
inline constexpr std::string_view sealed_end = "1)-TERMINAR"sv;
inline constexpr std::string_view sealed_repeat = "2)-REPETIR"sv;
inline constexpr std::string_view vented_end = "1)-TERMINA"sv;
inline constexpr std::string_view vented_repeat = "2)-REPETE"sv;

// End of the run, table offer and table notice.
inline constexpr std::string_view more_info =
    "PARA MAIS INFORMACOES SOBRE COMO UTILIZAR ESTE MATERIAL E COMO"sv;
inline constexpr std::string_view build_boxes = "CONSTRUIR CAIXAS DE SOM, VISITE "sv;
inline constexpr std::string_view table_offer = "GERAR TABELA DE C\xB5LCULO R\xB5PIDO PARA "sv;
inline constexpr std::string_view table_offer_end = "? (1-sim 0-n\xC6o)"sv;
inline constexpr std::string_view table_wait = "AGUARDE, GERANDO TABELA "sv;
inline constexpr std::string_view rtf = ".rtf"sv;
inline constexpr std::string_view tab_prefix = "tab_"sv;

// Sealed design.
inline constexpr std::string_view prompt_qtc = "QTC desejado: (0.71 para resposta plana)"sv;
inline constexpr std::string_view net_volume = "Vb l\xA1quido = "sv;
inline constexpr std::string_view sealed_r = "R  ="sv;
inline constexpr std::string_view db = " dB"sv;
inline constexpr std::string_view f3_is = "F3 = "sv;
inline constexpr std::string_view fc_is = "FC = "sv;

// Vented design.
inline constexpr std::string_view prompt_vb = "Escolha Vb: (melhor resposta para este A.F. c/ "sv;
inline constexpr std::string_view litres_close = " L)"sv;
inline constexpr std::string_view prompt_dport = "Diametro do duto (cm):"sv;
inline constexpr std::string_view prompt_qt = "quantidade de dutos:"sv;
inline constexpr std::string_view duct_too_short = "DUTO MUITO CURTO, AUMENTE O DI\xB6METRO"sv;
inline constexpr std::string_view vented_r = "      R = "sv;
inline constexpr std::string_view fb_is = "Fb = "sv;
inline constexpr std::string_view duct = "DUTO:"sv;
inline constexpr std::string_view times_dia = " X   DIA="sv;
inline constexpr std::string_view cm_length = " cm      L="sv;
inline constexpr std::string_view cm = " cm"sv;

// Design log.
inline constexpr std::string_view log_hint1 = "Se voce estiver tendo dificuldades em compreender"sv;
inline constexpr std::string_view log_hint2 = "estes resultados, ou queira conhecer mais"sv;
inline constexpr std::string_view log_hint3 = "sobre caixas acusticas, veja a apostila"sv;
inline constexpr std::string_view log_vas = "VAS = "sv;
inline constexpr std::string_view log_qts = "QTS = "sv;
inline constexpr std::string_view log_fs = "FS  = "sv;
inline constexpr std::string_view log_qes = "QES = "sv;
inline constexpr std::string_view log_ebp = "EBP = "sv;
inline constexpr std::string_view log_ebp_hint = " (se < 50, melhores resultados em selada)"sv;
inline constexpr std::string_view projeto = "PROJETO "sv;
inline constexpr std::string_view paren = ") "sv;
inline constexpr std::string_view sealed_tag = " -----SELADA-"sv;
inline constexpr std::string_view vented_tag = " ----- BASS-REFLEX-"sv;
inline constexpr std::string_view tag_end = "----"sv;
inline constexpr std::string_view vb_ideal = "VB IDEAL: "sv;
inline constexpr std::string_view vb_chosen = "   VB ESCOLHIDO:"sv;
inline constexpr std::string_view log_qtc = "QTC = "sv;
inline constexpr std::string_view log_sealed_r = "        R = "sv;
inline constexpr std::string_view log_f3 = "F3  = "sv;
inline constexpr std::string_view hz = " Hz"sv;
inline constexpr std::string_view log_vented_r = "R = "sv;
inline constexpr std::string_view log_fb = "Fb  = "sv;
inline constexpr std::string_view log_duct = "****DUTO****"sv;
inline constexpr std::string_view one_blank = " "sv;

// Quick-design table.
inline constexpr std::string_view table_title =
    "=========TABELA PARA CALCULO RAPIDO DE CAIXAS========="sv;
inline constexpr std::string_view table_driver = "ALTO-FALANTE: "sv;
inline constexpr std::string_view table_vas = "VAS: "sv;
inline constexpr std::string_view table_qts = "QTS: "sv;
inline constexpr std::string_view table_fs = "FS:  "sv;
inline constexpr std::string_view table_ebp = "EBP: "sv;
inline constexpr std::string_view table_halves =
    "==========SELADA==========||===============DUTADA============"sv;
inline constexpr std::string_view table_columns =
    " F3  |  VB  | RdB  | QTC  ||  F3  |  VB  | RdB  |  Fb  |  K"sv;
inline constexpr std::string_view cell_bar = " | "sv;
inline constexpr std::string_view cell_double_bar = " || "sv;
inline constexpr std::string_view table_note =
    "       OBS.: comprim. duto = K*D^2 - 0,74*D (D=diam. duto em cm)"sv;
inline constexpr std::string_view table_rule =
    "================================================================"sv;  // 64
inline constexpr std::string_view scratch_name = "temp.tmp"sv;

}  // namespace texts
