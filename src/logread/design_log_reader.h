// Reads back a design log written by calcaixa: the driver data of its
// header and every complete design block, with the line each came from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct LoggedDriver {
  std::string code;  // the 10 characters of the code, code page 850, blanks kept
  double vas = 0, qts = 0, fs = 0, qes = 0, ebp = 0;
};

enum class LoggedKind { sealed, vented };

struct LoggedDesign {
  int number = 0;       // PROJETO N
  LoggedKind kind = LoggedKind::sealed;
  int kind_number = 0;  // the sealed or vented count in the heading
  int line = 0;         // line of the PROJETO heading, from 1
  double vb_ideal = 0;  // VB IDEAL
  double vb = 0;        // VB ESCOLHIDO
  double r = 0;         // R (sealed peak or vented figure), dB
  double f3 = 0;        // logged F3, Hz
  double qtc = 0;       // sealed only
  double fb = 0;        // vented only, Hz
  long long qt = 0;     // vented only: number of ducts
  double dport = 0;     // vented only: diameter of one duct, cm
  double lport = 0;     // vented only: duct length, cm
};

struct DesignLogRead {
  bool ok = false;
  std::string error;   // when !ok: what is wrong, in Portuguese (UTF-8)
  int error_line = 0;  // when !ok: the line it was found on, from 1
  LoggedDriver driver;
  std::vector<LoggedDesign> designs;  // the complete blocks, in log order
  int cut_short_line = 0;  // when the last block is cut short: its first line
};

// `bytes` is the whole file (code page 850, CR LF or LF line ends). Lines
// count from 1. An empty file, a quick-design table and a text whose first
// line is not the log's are errors on line 1; a header line not as the
// program writes it is an error on that line, and a header the file ends in
// names the first line missing; after the header, a line that is neither
// the next record of its block nor a heading is an error on that line. A
// file ending inside a block (its last line possibly without a line end) is
// not an error: the complete designs are returned and cut_short_line is the
// heading line of the incomplete one. Numbers are read as the record writer
// spells them, "INF", "-INF", "NAN" and "-NAN." included; finite ones come
// back as the 32-bit values they were written from.
DesignLogRead read_design_log(std::string_view bytes);
