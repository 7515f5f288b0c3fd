/*
 * Deleters with which std::unique_ptr gives back GStreamer references and GLib memory on every way
 * out of a scope.
 */
#pragma once
// Owning handles for GStreamer and GLib objects.

#include <gst/gst.h>

#include <memory>
#include <string>

namespace player {

struct GstObjectUnref {
    void operator()(gpointer object) const
    {
        if (object)
            gst_object_unref(object);
    }
};
template <typename T>
using GstHandle = std::unique_ptr<T, GstObjectUnref>;

struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GText = std::unique_ptr<gchar, GFreeDeleter>;

// Takes ownership of `text` and frees it once copied; null gives an empty string.
inline std::string takeString(gchar* text)
{
    const GText owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

}  // namespace player
