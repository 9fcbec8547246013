/*
 * Copies a call into the platform client's form, starts it when the awaiting coroutine suspends,
 * and brings the answer back to that coroutine. The client's callback and the coroutine share one
 * exchange on the heap, whose handover decides which of the two carries on.
 */
#include "services/services_http.h"

#include <utility>

namespace services {

SendServicesRequest::SendServicesRequest(const ServicesHttpRequest& request,
                                         const ServicesHttpLimits& limits,
                                         const platform::StopToken& stop,
                                         const std::weak_ptr<const void>& alive)
    : stop_(stop) {
  request_.method = request.method;
  request_.url = request.url;
  request_.body = request.body;
  request_.headers.emplace_back("Accept", "application/json");
  if (!request.body.empty()) request_.headers.emplace_back("Content-Type", "application/json");
  if (!request.token.empty())
    request_.headers.emplace_back("Authorization", "Bearer " + request.token);
  limits_.connectTimeout = limits.connectTimeout;
  limits_.totalTimeout = limits.totalTimeout;
  limits_.maxBodyBytes = limits.maxBodyBytes;
  limits_.maxRedirects = 0;
  exchange_->alive = alive;
}

bool SendServicesRequest::await_suspend(engine::coroutine_handle<> awaiting) {
  exchange_->awaiting = awaiting;
  // The callback holds its own reference to the exchange, so a late answer still has a place to
  // land after this object is destroyed.
  platform::CurrentHttpClient().Send(
      request_, limits_, stop_, [exchange = exchange_](platform::HttpResponse answer) {
        // No answer at all is status 0, whatever the client put in.
        exchange->response = {answer.error.empty() ? answer.status : 0, answer.timedOut,
                              answer.error.empty() ? std::move(answer.body) : std::string()};
        if (exchange->handover.Arrive() && !exchange->alive.expired()) exchange->awaiting.resume();
      });
  // False continues the coroutine at once; true leaves the resuming to the callback.
  return !exchange_->handover.Arrive();
}

}  // namespace services
