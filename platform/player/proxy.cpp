/*
 * Asks GLib's resolver for the proxies of an address, picks one, and writes it into a source
 * element. An empty string stands for a direct connection throughout, including when the lookup
 * fails.
 */
#include "proxy.h"

#include "gst_handles.h"

#include <gio/gio.h>
#include <gst/gst.h>

namespace player {

std::string proxyFor(const std::string& address)
{
    GProxyResolver* resolver = g_proxy_resolver_get_default();
    GError* error = nullptr;
    gchar** proxies = g_proxy_resolver_lookup(resolver, address.c_str(), nullptr, &error);
    std::string chosen;
    if (proxies) {
        // The list is in order of preference. Entries of other kinds, such as SOCKS, are skipped,
        // and a direct entry ends the search, so an HTTP proxy listed after it is not used.
        for (gchar** proxy = proxies; *proxy; ++proxy) {
            const std::string candidate(*proxy);
            if (candidate == "direct://")
                break;
            if (candidate.starts_with("http://") || candidate.starts_with("https://")) {
                chosen = candidate;
                break;
            }
        }
        g_strfreev(proxies);
    }
    g_clear_error(&error);
    return chosen;
}

void applyProxy(GstElement* source)
{
    // Setting a property the element's class lacks would make GObject log a warning.
    if (!g_object_class_find_property(G_OBJECT_GET_CLASS(source), "proxy"))
        return;
    gchar* location = nullptr;
    g_object_get(source, "location", &location, nullptr);
    const std::string address = takeString(location);
    // The proxy depends on the address, so the location has to be set before this call.
    if (address.empty())
        return;
    // An empty proxy means a direct connection, whatever http_proxy says.
    g_object_set(source, "proxy", proxyFor(address).c_str(), nullptr);
}

}  // namespace player
