// vorlix-agent-tools' requests on images named by tool results, fitted by
// the Qt backend the tool installs:
//   {"op":"loadImage","path":S} → {"mediaType":S,"base64":S}, or
//     {"none":true} when the file is no usable image
//   {"op":"fittedCache"} → {"entries":[{"path":S,"stamp":S}…]}: the shared
//     fitted-image cache, oldest first

#include <string>

#include "agent/tools/images/AgentToolImageAttachment.h"
#include "vorlix-agent-tools.h"

namespace {

using nlohmann::json;
namespace images = vorlix::AgentToolImageAttachment;

json loadImage(const json& request) {
  const std::optional<images::Encoded> image = images::loadInlineImage(request.at("path").get<std::string>());
  if (!image) return {{"none", true}};
  return {{"mediaType", image->mediaType}, {"base64", image->base64}};
}

json fittedCache() {
  json entries = json::array();
  for (const images::FittedCache::Key& key : images::FittedCache::shared().keys()) {
    entries.push_back({{"path", key.path}, {"stamp", key.stamp}});
  }
  return {{"entries", std::move(entries)}};
}

}  // namespace

std::optional<json> answerImageRequest(const json& request, ToolsDesktop& /*desktop*/) {
  const std::string op = request.at("op").get<std::string>();
  if (op == "loadImage") return loadImage(request);
  if (op == "fittedCache") return fittedCache();
  return std::nullopt;
}
