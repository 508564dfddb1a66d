// ServiceEvent — an event an outside service raises on the main thread, with the handlers
// subscribed to it. A subscription can be ended by its token (a behaviour that goes before the
// service does).
//
//   network.interstitialAdReady.Subscribe([hub = Ref<QMutils>(this)] { if (hub) hub->…; });
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class... Args> class ServiceEvent {
 public:
  using Handler = std::function<void(Args...)>;
  std::uint64_t Subscribe(Handler handler) {
    handlers_.push_back({++lastToken_, std::move(handler)});
    return lastToken_;
  }
  void Unsubscribe(std::uint64_t token) {
    std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
  }
  // Every handler in subscription order; a handler may end subscriptions, its own included.
  void Raise(Args... args) const {
    const std::vector<Entry> handlers = handlers_;
    for (const Entry& e : handlers) e.handler(args...);
  }
  std::size_t Subscribers() const { return handlers_.size(); }

 private:
  struct Entry {
    std::uint64_t token;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  std::uint64_t lastToken_ = 0;
};
