// The files calcaixa-curvas writes (the report and the CSV): how they reach
// the disk, when two names are one file, and how a name is shown.
#pragma once

#include <string>
#include <vector>

namespace curvas {

struct OutputFile {
  std::string path;  // as the user gave it
  std::string text;
};

// Writes every file or, as far as the system allows, none. A regular file
// or a new name gets a temporary file in its directory, renamed over it
// once every file is written; a symbolic link is followed and the file it
// points to replaced, the link left as it is; a device, FIFO or socket is
// written to as it is, never replaced. A link to nothing and a directory
// are refused. On failure: false, `failed` is the path as given and `error`
// the reason (strerror text, or Portuguese where the system has none), and
// no temporary file is left.
bool write_output_files(const std::vector<OutputFile>& files, std::string& failed,
                        std::string& error);

// Whether the two names stand for the same file: the same file when both
// exist; otherwise the same name in the same directory, after following a
// symbolic link in the last component.
bool same_target(const std::string& a, const std::string& b);

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files being written
// before the program ends by that signal. A signal ignored when the
// program started stays ignored.
void remove_temporaries_on_stop();

// Every byte of `text` to the console's stream `fd`; 0 or the reason.
int put_text(int fd, const std::string& text);

// `path` for the console, in UTF-8: a name that is valid UTF-8 as it is,
// any other as code page 850; control characters as '?'.
std::string display_name(const std::string& path);

}  // namespace curvas
