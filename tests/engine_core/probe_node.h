#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace engine::test {

// A node that writes its life (enter, exit, draw, destruction) into a shared
// log, so tests can check orders and lifetimes.
class ProbeNode : public Node {
 public:
  using Log = std::vector<std::string>;

  static RefPtr<ProbeNode> create(std::string label, std::shared_ptr<Log> log) {
    return RefPtr<ProbeNode>(new ProbeNode(std::move(label), std::move(log)));
  }
  ~ProbeNode() override { log_->push_back("~" + label_); }

  void onEnter() override {
    Node::onEnter();
    log_->push_back("enter " + label_);
  }
  void onExit() override {
    log_->push_back("exit " + label_);
    Node::onExit();
  }
  void draw(DrawList&, const AffineTransform&) override { log_->push_back("draw " + label_); }

  const std::string& label() const { return label_; }

 private:
  ProbeNode(std::string label, std::shared_ptr<Log> log)
      : label_(std::move(label)), log_(std::move(log)) {}

  std::string label_;
  std::shared_ptr<Log> log_;
};

}  // namespace engine::test
