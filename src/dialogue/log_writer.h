// Writing the design log's records from its layout (logformat/log_layout.h).
// The layout is walked at compile time: each list of records becomes the
// record writer's calls for exactly those items, as if written out by hand,
// so the single description costs the dialogue nothing per design.
//
// One record followed through, the sealed results' second one,
// " QTC =   0.709999979        R =   0.000287847186 dB": the dialogue calls
// write_log_records<kSealedResults>(file, values). write_records unfolds
// the list's indexes, so write_record<kSealedResults, 1> is instantiated
// for it. Its record, log_layout::sealed_qtc, is {text "QTC = ", real qtc,
// text "        R = ", real r, text " dB"}: not one of the shapes the record writer
// has a call for (a lone text, a text and a real, a text, a real and a
// text), so it takes the general branch: begin_record, then
// put_log_record<kSealedResults, 1>, whose put_items unfolds the item
// indexes into put_item<kSealedResults, 1, 0> ... <.., 1, 4>. Each of
// those sees its item as a constant: item 0 becomes put_text(w, "QTC = "),
// item 1 put_real(w, float(values.qtc)), and so on; then end_record. The
// reader (logread/design_log_reader.cc) walks the same list the same way
// to check each line it reads against it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "logformat/log_layout.h"
#include "textio/record_writer.h"

namespace log_writer {

template <const auto& Records, std::size_t I, std::size_t J>
inline void put_item(RecordWriter& w, const LogValues& values) {
  constexpr LogItem item = Records[I][J];
  if constexpr (item.kind == LogItemKind::text || item.kind == LogItemKind::any_text) {
    put_text(w, item.text);
  } else if constexpr (item.kind == LogItemKind::code) {
    put_text(w, values.code);
  } else if constexpr (item.kind == LogItemKind::integer) {
    // The values came from the dialogue's 32-bit numbers: narrowing gives
    // them back exactly.
    put_integer(w, static_cast<std::int32_t>(values.*item.integer));
  } else {
    put_real(w, static_cast<float>(values.*item.real));
  }
}

template <const auto& Records, std::size_t I, std::size_t... J>
inline void put_items(RecordWriter& w, const LogValues& values, std::index_sequence<J...>) {
  (put_item<Records, I, J>(w, values), ...);
}

}  // namespace log_writer

// The items of record I of the list `Records` into a record being written
// (the console shows the duct line too).
template <const auto& Records, std::size_t I>
inline void put_log_record(RecordWriter& w, const LogValues& values) {
  log_writer::put_items<Records, I>(w, values, std::make_index_sequence<Records[I].size()>{});
}

namespace log_writer {

// Whether record I of `Records` is a fixed text, then a real, then (when
// `unit`) a fixed text: the shapes the record writer has a call of its own
// for, which the log writes most.
template <const auto& Records, std::size_t I>
constexpr bool labelled_real_shape(bool unit) {
  constexpr LogRecord r = Records[I];
  return r.size() == (unit ? 3u : 2u) && r[0].kind == LogItemKind::text &&
         r[1].kind == LogItemKind::real && (!unit || r[2].kind == LogItemKind::text);
}

template <const auto& Records, std::size_t I>
inline void write_record(TextFile& file, const LogValues& values) {
  constexpr LogRecord r = Records[I];
  if constexpr (r.size() == 1 && r[0].kind == LogItemKind::text) {
    text_record(file, r[0].text);
  } else if constexpr (labelled_real_shape<Records, I>(false)) {
    real_record(file, r[0].text, static_cast<float>(values.*r[1].real));
  } else if constexpr (labelled_real_shape<Records, I>(true)) {
    real_record(file, r[0].text, static_cast<float>(values.*r[1].real), r[2].text);
  } else {
    RecordWriter w;
    begin_record(w, file);
    put_log_record<Records, I>(w, values);
    end_record(w);
  }
}

template <const auto& Records, std::size_t... I>
inline void write_records(TextFile& file, const LogValues& values, std::index_sequence<I...>) {
  (write_record<Records, I>(file, values), ...);
}

}  // namespace log_writer

// Every record of the list `Records`, in order, into `file`, from `values`.
template <const auto& Records>
inline void write_log_records(TextFile& file, const LogValues& values) {
  log_writer::write_records<Records>(file, values,
                                     std::make_index_sequence<std::size(Records)>{});
}

// Whether two records hold the same items. (Compared by what they hold: the
// addresses of two objects are no constant to every build, such as one
// with the address sanitizer.)
constexpr bool same_log_record(LogRecord a, LogRecord b) {
  if (a.size() != b.size()) return false;
  for (std::size_t j = 0; j < a.size(); ++j) {
    if (a[j].kind != b[j].kind || a[j].text != b[j].text || a[j].integer != b[j].integer ||
        a[j].real != b[j].real) {
      return false;
    }
  }
  return true;
}

// The index of `record` in the list `Records`.
template <const auto& Records>
constexpr std::size_t log_record_index(LogRecord record) {
  for (std::size_t i = 0; i < std::size(Records); ++i) {
    if (same_log_record(Records[i], record)) return i;
  }
  return std::size(Records);
}
