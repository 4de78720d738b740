// Puts the database's own writes on the stick under the stick's fault hook:
// a SQLite file layer over the usual one that asks core::StickStepAllowed
// before every write, flush, truncation and removal of a file in the stick's
// folder, and fails the step as a pulled stick would when told so.
#pragma once

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <string_view>

#include "core/stick/usb_stick.h"

namespace usb_fixture {

// A SQLite file layer that wraps the current default one. Writes, truncations, syncs and deletions
// of files under folder_ first ask core::StickStepAllowed and return a SQLite I/O error when it
// refuses. Reads, locks and every other call pass straight through to the wrapped layer.
class StickFaultVfs {
 public:
  // Installed as the default file layer while the object lives.
  explicit StickFaultVfs(std::string folder) : folder_(std::move(folder)) {
    // The default layer at construction time is the one wrapped here, and the one the destructor
    // restores.
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    // The copy keeps the base layer's other entries. Version 1 limits SQLite to the entries of
    // that version.
    vfs_.iVersion = 1;
    vfs_.zName = "borvek-stick-faults";
    vfs_.pAppData = this;
    // SQLite allocates this size for each open file. The File header comes first, and the wrapped
    // layer's own file object follows it, which is where real() points.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = &Open;
    vfs_.xDelete = &Delete;
    vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
      return Self(v).base_->xAccess(Self(v).base_, name, flags, out);
    };
    vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
      return Self(v).base_->xFullPathname(Self(v).base_, name, n, out);
    };
    // The 1 makes this layer the default, so connections opened afterwards without naming a layer
    // use it.
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~StickFaultVfs() {
    // Registering base_ again with 1 makes it the default once more.
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }
  StickFaultVfs(const StickFaultVfs&) = delete;
  StickFaultVfs& operator=(const StickFaultVfs&) = delete;

 private:
  // base must be the first member, so that SQLite can treat a File as the sqlite3_file it
  // allocated.
  struct File {
    sqlite3_file base;
    StickFaultVfs* owner;
    const char* name;  // SQLite keeps it alive while the file is open
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static StickFaultVfs& Self(sqlite3_vfs* v) { return *static_cast<StickFaultVfs*>(v->pAppData); }
  static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }

  // Only files of the stick's folder are the stick's.
  bool OnStick(const char* path) const {
    // A prefix match on the path text: any path that begins with folder_ counts as the stick's.
    return path != nullptr && std::string_view(path).substr(0, folder_.size()) == folder_;
  }
  static bool Allowed(File& file, core::StickStep step) {
    if (!file.owner->OnStick(file.name)) return true;
    const std::string_view path(file.name);
    // The hook gets only the part after the last '/'. With no '/', rfind gives npos, and npos + 1
    // wraps to 0, so the whole name is passed.
    return core::StickStepAllowed(step, path.substr(path.rfind('/') + 1));
  }

  static int Open(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    StickFaultVfs& self = Self(v);
    File& file = Of(f);
    file.owner = &self;
    file.name = name;
    // pMethods is set only when the wrapped open set its own. After a failed open SQLite then
    // finds nothing to close.
    file.base.pMethods = nullptr;
    const int rc = self.base_->xOpen(self.base_, name, file.real(), flags, outFlags);
    if (file.real()->pMethods != nullptr) file.base.pMethods = &kMethods;
    return rc;
  }

  static int Delete(sqlite3_vfs* v, const char* name, int syncDir) {
    StickFaultVfs& self = Self(v);
    if (self.OnStick(name)) {
      const std::string_view path(name);
      // Deletion is checked before the wrapped layer runs, so a refused removal leaves the file in
      // place.
      if (!core::StickStepAllowed(core::StickStep::Remove, path.substr(path.rfind('/') + 1))) {
        return SQLITE_IOERR_DELETE;
      }
    }
    return self.base_->xDelete(self.base_, name, syncDir);
  }

  // These are the version 1 methods. The trailing nulls fill the slots that only later versions
  // use.
  static inline const sqlite3_io_methods kMethods = {
      1,
      [](sqlite3_file* f) {
        File& file = Of(f);
        const int rc = file.real()->pMethods->xClose(file.real());
        // The file is marked closed, so it is not closed a second time.
        file.base.pMethods = nullptr;
        return rc;
      },
      [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
        return Of(f).real()->pMethods->xRead(Of(f).real(), out, n, at);
      },
      [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
        if (!Allowed(Of(f), core::StickStep::Write)) return SQLITE_IOERR_WRITE;
        return Of(f).real()->pMethods->xWrite(Of(f).real(), data, n, at);
      },
      [](sqlite3_file* f, sqlite3_int64 size) {
        // Truncation is asked for as a Write step, so one Write refusal blocks both writing and
        // shrinking.
        if (!Allowed(Of(f), core::StickStep::Write)) return SQLITE_IOERR_TRUNCATE;
        return Of(f).real()->pMethods->xTruncate(Of(f).real(), size);
      },
      [](sqlite3_file* f, int flags) {
        // Refusing a sync returns an fsync error, the error a pulled stick gives while data is
        // flushed.
        if (!Allowed(Of(f), core::StickStep::Sync)) return SQLITE_IOERR_FSYNC;
        return Of(f).real()->pMethods->xSync(Of(f).real(), flags);
      },
      [](sqlite3_file* f, sqlite3_int64* size) { return Of(f).real()->pMethods->xFileSize(Of(f).real(), size); },
      [](sqlite3_file* f, int lock) { return Of(f).real()->pMethods->xLock(Of(f).real(), lock); },
      [](sqlite3_file* f, int lock) { return Of(f).real()->pMethods->xUnlock(Of(f).real(), lock); },
      [](sqlite3_file* f, int* out) { return Of(f).real()->pMethods->xCheckReservedLock(Of(f).real(), out); },
      [](sqlite3_file* f, int op, void* arg) { return Of(f).real()->pMethods->xFileControl(Of(f).real(), op, arg); },
      [](sqlite3_file* f) { return Of(f).real()->pMethods->xSectorSize(Of(f).real()); },
      [](sqlite3_file* f) { return Of(f).real()->pMethods->xDeviceCharacteristics(Of(f).real()); },
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
  };

  std::string folder_;
  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace usb_fixture
