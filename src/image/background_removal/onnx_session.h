#pragma once
// One ONNX Runtime inference session on the CPU, with the model's input and output names
// read when it was made. The runtime's environment is made by the first session and kept
// for the life of the process; the runtime's own log messages are dropped.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/result.h"

struct OrtSession;

namespace trevanquil {

// A float output of a run, read in place: valid only inside the callback that receives it.
struct FloatTensorView {
  std::vector<int64_t> shape;
  const float* values = nullptr;
  size_t count = 0;
};

class OnnxSession {
 public:
  // Loads the model file; the error is the runtime's own text.
  static Result<std::unique_ptr<OnnxSession>> create(const std::string& model_path);
  ~OnnxSession();
  OnnxSession(const OnnxSession&) = delete;
  OnnxSession& operator=(const OnnxSession&) = delete;

  const std::vector<std::string>& input_names() const { return input_names_; }
  const std::vector<std::string>& output_names() const { return output_names_; }

  // Runs the model with one float input of the given shape (wrapped, not copied) and hands
  // the output named `output_name` to `use_output` while it is alive. Every output is
  // computed. Fails with the runtime's error, when that output is missing or not 32-bit
  // float, or with the error of `use_output`.
  Status run(const std::string& input_name, std::vector<float>& input, const std::vector<int64_t>& input_shape,
             const std::string& output_name, const std::function<Status(const FloatTensorView&)>& use_output);

 private:
  explicit OnnxSession(OrtSession* session) : session_(session) {}
  OrtSession* session_;
  std::vector<std::string> input_names_;
  std::vector<std::string> output_names_;
};

}  // namespace trevanquil
