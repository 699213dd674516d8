// Every text the program shows, as code page 850 bytes; the texts of the
// files it writes, some of which the console shows too, are in
// logformat/log_texts.h, included here. Accented letters are escapes:
// \x82 e-acute, \x87 c-cedilla, \xC6 a-tilde, \xA1 i-acute, \xB5 A-acute,
// \xB6 A-circumflex, \xA0 a-acute, \xA3 u-acute.
#pragma once

#include <string_view>

#include "logformat/log_texts.h"

namespace texts {

using namespace std::string_view_literals;

// The program's notice in the banner.
inline constexpr std::string_view notice_text = "CALCAIXA: PROJETO DE CAIXAS SELADAS E DUTADAS"sv;

// Banner.
inline constexpr std::string_view banner_rule =
    "========================================================="sv;  // 57
inline constexpr std::string_view apostila = "APOSTILA"sv;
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

// Design menu and after-design menus.
inline constexpr std::string_view choose_box = "Escolha a caixa:"sv;
inline constexpr std::string_view choice_sealed = "1)-Selada"sv;
inline constexpr std::string_view choice_vented = "2)-Bass-Reflex"sv;
inline constexpr std::string_view sealed_end = "1)-TERMINAR"sv;
inline constexpr std::string_view sealed_repeat = "2)-REPETIR"sv;
inline constexpr std::string_view vented_end = "1)-TERMINA"sv;
inline constexpr std::string_view vented_repeat = "2)-REPETE"sv;

// End of the run and table offer.
inline constexpr std::string_view table_offer = "GERAR TABELA DE C\xB5LCULO R\xB5PIDO PARA "sv;
inline constexpr std::string_view table_offer_end = "? (1-sim 0-n\xC6o)"sv;

// Sealed design.
inline constexpr std::string_view prompt_qtc = "QTC desejado: (0.71 para resposta plana)"sv;
inline constexpr std::string_view net_volume = "Vb l\xA1quido = "sv;
inline constexpr std::string_view sealed_r = "R  ="sv;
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

// An answer typed at a terminal and refused, before the question is asked
// again: a number with a decimal comma (followed by the number with a
// point), and an answer that is not a number.
inline constexpr std::string_view decimal_point = "O separador decimal \x82 o ponto: digite "sv;
inline constexpr std::string_view number_expected = "Resposta inv\xA0lida: digite um n\xA3mero"sv;

}  // namespace texts
