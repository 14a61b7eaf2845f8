// tsy pack OUT FILE...: builds a new screen file OUT with one block per FILE,
// in the order given, named after the FILE's base name without its
// extension, tag 801, holding the FILE's bytes unchanged. Every FILE's record
// is checked first; a damaged one is refused and OUT stays as it was. The
// result depends only on the inputs (no time or process number in it), so
// packing the blocks of a file again rebuilds it byte for byte.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "commands.h"
#include "common.h"
#include "options.h"

namespace tsy {

namespace {

struct Input {
  std::string path, name, bytes;
};

// The block name of a file: its base name up to its last ".", or the whole
// base name when it has no extension.
std::string block_name_of(const std::string &path) {
  std::string base = base_name(path);
  const size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  return base;
}

std::string read_input(const std::string &path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) throw Failure(path + ": " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw Failure(path + ": not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure(path + ": cannot be read: " + std::strerror(errno));
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw Failure(path + ": cannot be read");
  return ss.str();
}

// A scratch folder beside OUT for the block file being built (a new block
// file is created only under a name that does not exist yet); removed with
// what it holds when it goes.
class ScratchDir {
public:
  explicit ScratchDir(const std::string &out) {
    const size_t slash = out.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "" : out.substr(0, slash + 1);
    std::string tmpl = dir + "." + base_name(out) + ".pack.XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw Failure(out + ": cannot be written: " + std::strerror(errno));
    dir_ = buf.data();
    file_ = dir_ + "/pack";
  }
  ~ScratchDir() {
    unlink(file_.c_str());
    rmdir(dir_.c_str());
  }
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;
  const std::string &file() const { return file_; }

private:
  std::string dir_, file_;
};

// Builds the block file at path from the inputs; throws Failure naming the
// input whose block could not be written.
void build(const std::string &path, const std::vector<Input> &inputs) {
  bfile_type bf = bfile_Open(path.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0);
  if (!bf) throw Failure(path + ": the screen file cannot be created");
  for (const Input &in : inputs) {
    bool ok = bfile_OpenBlock(bf, in.name.c_str(), BFILE_TAG_SCREEN) != 0;
    if (ok && !in.bytes.empty())
      ok = bfile_Write(bf, in.bytes.data(), static_cast<int>(in.bytes.size())) != 0;
    if (!ok) {
      bfile_Close(bf);
      throw Failure(in.path + ": block \"" + in.name +
                    "\" cannot be written (the screen file would be too large)");
    }
  }
  bfile_Close(bf);
}

} // namespace

int run_pack(int argc, char **argv, int first) {
  Args args = parse_args("pack", argc, argv, first, {});
  if (args.help) return print_command_help(*find_command("pack"));
  need_positional("pack", args, 2, SIZE_MAX, "OUT and FILE");
  const std::string &out = args.positional[0];

  // Every input is read and checked before anything is written.
  std::vector<Input> inputs;
  std::map<std::string, std::string> seen; // block name -> the file that gave it
  for (size_t i = 1; i < args.positional.size(); ++i) {
    Input in{args.positional[i], block_name_of(args.positional[i]), ""};
    if (in.name.empty()) throw Failure(in.path + ": no screen name in the file name");
    if (in.name.size() > BFILE_MAXNAME)
      throw Failure(in.path + ": screen name longer than " + std::to_string(BFILE_MAXNAME) +
                    " characters");
    if (in.name.find('\n') != std::string::npos)
      throw Failure(in.path + ": screen name holds a line end");
    auto [it, fresh] = seen.emplace(in.name, in.path);
    if (!fresh)
      throw Failure(in.path + ": screen name \"" + in.name + "\" already given by " + it->second);
    in.bytes = read_input(in.path);
    if (in.bytes.size() > static_cast<size_t>(INT_MAX))
      throw Failure(in.path + ": too large for a screen file");
    char error[256] = "";
    if (!sfile_ScanRecord(in.bytes.data(), static_cast<long>(in.bytes.size()), nullptr, nullptr,
                          error, sizeof error))
      throw Failure(in.path + ": damaged record: " + error);
    inputs.push_back(std::move(in));
  }

  ScratchDir scratch(out);
  build(scratch.file(), inputs);
  // OUT is replaced only by a complete file.
  const std::string bytes = read_input(scratch.file());
  Output dest(out);
  if (std::fwrite(bytes.data(), 1, bytes.size(), dest.file()) != bytes.size())
    throw Failure(out + ": write failed");
  dest.commit();
  return kOk;
}

} // namespace tsy
