// The fixed texts of the files the program writes: the design log and the
// quick-design table, as code page 850 bytes. The log's records name them
// in logformat/log_layout.h, from which the dialogue writes them and the
// log reader checks them; the quick table writes its own from here, and
// the reader knows a table by its title. The console shows some of them
// too (dialogue/texts.h holds the texts only the console shows). Accented
// letters are escapes, as in dialogue/texts.h.
#pragma once

#include <string_view>

namespace texts {

using namespace std::string_view_literals;

// Fixed texts that name where to learn more. We own no web address, so
// they point at the program's own manual.
inline constexpr std::string_view maker_web_address = "O README DO CALCAIXA"sv;
inline constexpr std::string_view title = "\"QUARVELINA\""sv;

// Names of the files: the log is code + rtf, the table tab_prefix + code + rtf.
inline constexpr std::string_view rtf = ".rtf"sv;
inline constexpr std::string_view tab_prefix = "tab_"sv;

// The recommendation, kept with the driver and shown in the table.
inline constexpr std::string_view cindic_sealed = "   FALANTE INDICADO PARA SELADAS   "sv;
inline constexpr std::string_view cindic_vented = "   FALANTE INDICADO PARA DUTADAS   "sv;

// Units and the duct line, on the console and in the log alike.
inline constexpr std::string_view db = " dB"sv;
inline constexpr std::string_view hz = " Hz"sv;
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
inline constexpr std::string_view log_vented_r = "R = "sv;
inline constexpr std::string_view log_fb = "Fb  = "sv;
inline constexpr std::string_view log_duct = "****DUTO****"sv;
inline constexpr std::string_view one_blank = " "sv;

// Quick-design table.
inline constexpr std::string_view table_wait = "AGUARDE, GERANDO TABELA "sv;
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
inline constexpr std::string_view more_info =
    "PARA MAIS INFORMACOES SOBRE COMO UTILIZAR ESTE MATERIAL E COMO"sv;
inline constexpr std::string_view build_boxes = "CONSTRUIR CAIXAS DE SOM, VISITE "sv;
inline constexpr std::string_view scratch_name = "temp.tmp"sv;

}  // namespace texts
