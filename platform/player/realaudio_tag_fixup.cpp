/*
 * Defines a small GStreamer element that changes only the description of a stream, not its bytes,
 * and registers it from within the process. During negotiation transformCaps translates between
 * the demuxer's unknown-video caps and the decoder's RealAudio caps, while buffers pass through
 * untouched. The registration chain runs from registerRealAudioTagFixup through pluginInit to
 * tagFixupType, and GObject then calls the class and instance initialisers when the element is
 * first used.
 */
#include "realaudio_tag_fixup.h"

#include <gst/base/gstbasetransform.h>
#include <gst/gst.h>

#include <mutex>

namespace player {

namespace {

constexpr guint32 kLpcjFourcc = GST_MAKE_FOURCC('l', 'p', 'c', 'J');

// GObject casts between the instance and its base type, so the parent must stay the first member.
struct TagFixup {
    GstBaseTransform parent;
};

struct TagFixupClass {
    GstBaseTransformClass parent;
};

GType tagFixupType();

// Translates in either direction and returns new caps that the caller owns. Fields not named here
// survive: unknown-fourcc caps with the lpcJ tag and rate 8000 become audio/x-pn-realaudio with
// raversion 1 and rate 8000.
GstCaps* renameCaps(GstCaps* caps, bool towardDecoder)
{
    GstCaps* renamed = gst_caps_new_empty();
    for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
        // Copied because the structure belongs to the caller's caps, which must not change.
        GstStructure* structure = gst_structure_copy(gst_caps_get_structure(caps, i));
        if (towardDecoder) {
            gst_structure_set_name(structure, "audio/x-pn-realaudio");
            gst_structure_remove_field(structure, "fourcc");
            gst_structure_set(structure, "raversion", G_TYPE_INT, 1, nullptr);
        } else {
            gst_structure_set_name(structure, "video/x-unknown-fourcc");
            gst_structure_remove_field(structure, "raversion");
            gst_structure_set(structure, "fourcc", G_TYPE_UINT, kLpcjFourcc, nullptr);
        }
        // The new caps take ownership of the structure, so it is not freed here.
        gst_caps_append_structure(renamed, structure);
    }
    return renamed;
}

// The direction names the pad the given caps belong to, so sink caps are turned into what the
// source pad offers, and source caps into what the sink pad accepts.
GstCaps* transformCaps(GstBaseTransform*, GstPadDirection direction, GstCaps* caps, GstCaps* filter)
{
    GstCaps* result = renameCaps(caps, direction == GST_PAD_SINK);
    if (filter) {
        // The filter comes first so that its order of preference is kept in the result.
        GstCaps* narrowed = gst_caps_intersect_full(filter, result, GST_CAPS_INTERSECT_FIRST);
        gst_caps_unref(result);
        result = narrowed;
    }
    return result;
}

void tagFixupClassInit(gpointer klass, gpointer)
{
    auto* element = GST_ELEMENT_CLASS(klass);
    GstCaps* sinkCaps = gst_caps_new_simple("video/x-unknown-fourcc", "fourcc", G_TYPE_UINT, kLpcjFourcc, nullptr);
    gst_element_class_add_pad_template(element, gst_pad_template_new("sink", GST_PAD_SINK, GST_PAD_ALWAYS, sinkCaps));
    // The pad template holds its own reference, so the one from creation is released here.
    gst_caps_unref(sinkCaps);
    GstCaps* srcCaps = gst_caps_new_simple("audio/x-pn-realaudio", "raversion", G_TYPE_INT, 1, nullptr);
    gst_element_class_add_pad_template(element, gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, srcCaps));
    gst_caps_unref(srcCaps);
    // The word Parser in the class string counts: decodebin selects the elements it may plug in by
    // such classes.
    gst_element_class_set_static_metadata(element, "RealAudio 14.4 codec tag", "Codec/Parser/Audio",
                                          "Names RealAudio 14.4 streams tagged lpcJ as the decoder expects",
                                          "Navoreth");
    auto* transform = GST_BASE_TRANSFORM_CLASS(klass);
    transform->transform_caps = transformCaps;
    // If this were TRUE, the base class would switch pass-through off whenever the two pads' caps
    // differ, as they do here by design, undoing what tagFixupInit sets.
    transform->passthrough_on_same_caps = FALSE;
}

void tagFixupInit(GTypeInstance* instance, gpointer)
{
    gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(instance), TRUE);
}

// The type name can be registered only once per process; the static local ensures that, even when
// threads race to the first call.
GType tagFixupType()
{
    static const GType type = [] {
        const GTypeInfo info{
            sizeof(TagFixupClass), nullptr, nullptr, tagFixupClassInit, nullptr, nullptr,
            sizeof(TagFixup),      0,       tagFixupInit, nullptr,
        };
        return g_type_register_static(GST_TYPE_BASE_TRANSFORM, "NavorethRealAudioTagFixup", &info, GTypeFlags(0));
    }();
    return type;
}

gboolean pluginInit(GstPlugin* plugin)
{
    // Automatic plugging passes over elements of too low a rank; the primary rank makes this one
    // eligible.
    return gst_element_register(plugin, kRealAudioTagFixupName, GST_RANK_PRIMARY, tagFixupType());
}

}  // namespace

void registerRealAudioTagFixup()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "navorethfixups",
                                   "Stream fix-ups of the Navoreth player", pluginInit, "1.0", "Proprietary",
                                   "navoreth", "navoreth", "https://navoreth.invalid/");
    });
}

}  // namespace player
