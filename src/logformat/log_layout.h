// The design log's layout: every record the log holds, in the order the
// program writes them, and what each item of a record is. The dialogue
// writes the log from these lists and the log reader checks every line
// against them, so a record changed here changes both.
//
// A log is the intro and the driver (the header), then one block per
// design in the order the designs were made:
//   sealed: kSealedStart, then kSealedResults
//   vented: kVentedStart, then kVentedResults, then kVentedEnd
// Each block is written in these parts because the dialogue asks its
// questions between them: a sealed design's heading goes out before its
// QTC is asked, a vented design's before its volume and duct, and a vented
// block's closing blank only after the question that follows the design
// is answered (a run whose input ends at that question never writes it).
#pragma once

#include <span>
#include <string_view>

#include "logformat/driver_record.h"
#include "logformat/log_texts.h"

// What the records hold. The reals are the 32-bit values the dialogue
// stores, held exactly as doubles; the integers are 32-bit in the dialogue
// and read back as long long.
struct LogValues {
  // kCodeLength characters, blank-padded; read from the header's own line,
  // as that line has it (an editor may have dropped its trailing blanks).
  std::string_view code;
  double vas = 0, qts = 0, fs = 0, qes = 0, ebp = 0;
  long long number = 0;       // a design's number in the run
  long long kind_number = 0;  // its number among the sealed or the vented
  double vb_ideal = 0, vb = 0;
  double qtc = 0, r = 0, f3 = 0, fb = 0;
  long long qt = 0;  // ducts
  double dport = 0, lport = 0;
};

enum class LogItemKind {
  text,      // a fixed text, as it is
  any_text,  // a fixed text the reader takes whatever it says
  code,      // the driver's code
  integer,
  real,
};

struct LogItem {
  LogItemKind kind = LogItemKind::text;
  std::string_view text;                    // text and any_text
  long long LogValues::* integer = nullptr;  // integer
  double LogValues::* real = nullptr;       // real
};

// One record: its items in order. A record of blank texts only is a blank
// line, whatever the number of its blanks.
using LogRecord = std::span<const LogItem>;

constexpr bool all_blanks(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

// A record of blank texts only: a blank line, however many blanks it has.
constexpr bool blank_record(LogRecord record) {
  for (const LogItem& item : record) {
    if (item.kind != LogItemKind::text || !all_blanks(item.text)) return false;
  }
  return true;
}

// A record of one item of `kind` alone.
constexpr bool only_item(LogRecord record, LogItemKind kind) {
  return record.size() == 1 && record[0].kind == kind;
}

namespace log_layout {

constexpr LogItem text(std::string_view t) { return {LogItemKind::text, t, nullptr, nullptr}; }
constexpr LogItem real(double LogValues::* field) { return {LogItemKind::real, {}, nullptr, field}; }
constexpr LogItem integer(long long LogValues::* field) {
  return {LogItemKind::integer, {}, field, nullptr};
}
inline constexpr LogItem code{LogItemKind::code, {}, nullptr, nullptr};

inline constexpr LogItem blank[] = {text("")};
inline constexpr LogItem one_blank[] = {text(texts::one_blank)};
inline constexpr LogItem hint1[] = {text(texts::log_hint1)};
inline constexpr LogItem hint2[] = {text(texts::log_hint2)};
inline constexpr LogItem hint3[] = {text(texts::log_hint3)};
inline constexpr LogItem title[] = {text(texts::title)};
// Where to learn more. Logs of other versions name another place, and an
// editor may have changed it: any text is taken.
inline constexpr LogItem address[] = {{LogItemKind::any_text, texts::maker_web_address, nullptr, nullptr}};
inline constexpr LogItem driver_code[] = {code};
inline constexpr LogItem vas[] = {text(texts::log_vas), real(&LogValues::vas)};
inline constexpr LogItem qts[] = {text(texts::log_qts), real(&LogValues::qts)};
inline constexpr LogItem fs[] = {text(texts::log_fs), real(&LogValues::fs)};
inline constexpr LogItem qes[] = {text(texts::log_qes), real(&LogValues::qes)};
inline constexpr LogItem ebp[] = {text(texts::log_ebp), real(&LogValues::ebp),
                                  text(texts::log_ebp_hint)};

// "PROJETO n) code -----SELADA-k----".
inline constexpr LogItem sealed_heading[] = {
    text(texts::projeto), integer(&LogValues::number), text(texts::paren), code,
    text(texts::sealed_tag), integer(&LogValues::kind_number), text(texts::tag_end)};
inline constexpr LogItem vented_heading[] = {
    text(texts::projeto), integer(&LogValues::number), text(texts::paren), code,
    text(texts::vented_tag), integer(&LogValues::kind_number), text(texts::tag_end)};
inline constexpr LogItem volumes[] = {text(texts::vb_ideal), real(&LogValues::vb_ideal),
                                      text(texts::vb_chosen), real(&LogValues::vb)};
inline constexpr LogItem sealed_qtc[] = {text(texts::log_qtc), real(&LogValues::qtc),
                                         text(texts::log_sealed_r), real(&LogValues::r),
                                         text(texts::db)};
inline constexpr LogItem f3[] = {text(texts::log_f3), real(&LogValues::f3), text(texts::hz)};
inline constexpr LogItem vented_r[] = {text(texts::log_vented_r), real(&LogValues::r),
                                       text(texts::db)};
inline constexpr LogItem fb[] = {text(texts::log_fb), real(&LogValues::fb), text(texts::hz)};
inline constexpr LogItem duct_title[] = {text(texts::log_duct)};
// The duct line, which the console shows too: "n X   DIA= d cm      L= l cm".
inline constexpr LogItem duct[] = {integer(&LogValues::qt), text(texts::times_dia),
                                   real(&LogValues::dport), text(texts::cm_length),
                                   real(&LogValues::lport), text(texts::cm)};

}  // namespace log_layout

// The header: what the log is, then the driver. The dialogue shows an empty
// line on the console between the two.
inline constexpr LogRecord kLogIntro[] = {log_layout::hint1, log_layout::hint2, log_layout::hint3,
                                          log_layout::title, log_layout::address, log_layout::blank};
inline constexpr LogRecord kLogDriver[] = {log_layout::driver_code, log_layout::blank,
                                           log_layout::vas, log_layout::qts, log_layout::fs,
                                           log_layout::qes, log_layout::ebp, log_layout::blank};

// A sealed block. The heading's record is followed by an empty one.
inline constexpr LogRecord kSealedStart[] = {log_layout::sealed_heading, log_layout::blank};
inline constexpr LogRecord kSealedResults[] = {log_layout::volumes, log_layout::sealed_qtc,
                                               log_layout::f3, log_layout::blank};

// A vented block. The heading's record is followed by a record of one
// blank (the sealed block's is empty: both show as a blank line).
inline constexpr LogRecord kVentedStart[] = {log_layout::vented_heading, log_layout::one_blank};
inline constexpr LogRecord kVentedResults[] = {log_layout::volumes, log_layout::vented_r,
                                               log_layout::f3, log_layout::fb,
                                               log_layout::duct_title, log_layout::duct};
inline constexpr LogRecord kVentedEnd[] = {log_layout::blank};

// A kind of block: its records in the three parts it is written in; the
// first record of `start` is its heading.
struct LogBlock {
  std::span<const LogRecord> start;
  std::span<const LogRecord> results;
  std::span<const LogRecord> end;  // written only after the next question
};
inline constexpr LogBlock kSealedBlock{kSealedStart, kSealedResults, {}};
inline constexpr LogBlock kVentedBlock{kVentedStart, kVentedResults, kVentedEnd};
