#pragma once
// The desktop's proxy settings (the http_proxy/no_proxy environment or the
// desktop's own), through GLib's proxy resolver.

#include <string>

typedef struct _GstElement GstElement;

namespace player {

// The proxy to reach `address` through ("http://host:port"), or "" for a
// direct connection. May block on the resolver: call it off the UI thread.
std::string proxyFor(const std::string& address);

// Gives an HTTP source element (souphttpsrc) the proxy for its location,
// or tells it to connect directly; left alone when it has no proxy setting.
// souphttpsrc on its own reads http_proxy but ignores no_proxy.
void applyProxy(GstElement* source);

}  // namespace player
