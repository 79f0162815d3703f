#pragma once
// Ownership of GLib memory the shell receives: a GObject reference, a
// g_malloc'd text, a GBytes buffer. Each is released when its owner goes out
// of scope, on every path out of a function.

#include <glib-object.h>

#include <memory>

namespace mathloom {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};
struct GBytesUnref {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};

// Takes over a reference the caller owns (a *_new result, a "transfer full" return).
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
using GCharPtr = std::unique_ptr<gchar, GFree>;
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

// Takes a new reference to an object someone else owns.
template <class T>
GObjectPtr<T> addRef(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

}  // namespace mathloom
