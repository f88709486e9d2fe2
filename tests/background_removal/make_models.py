"""Writes small ONNX models with the background-removal model's contract, and some that
break it, into the folder given as the first argument. Run with Debian's python3-onnx."""
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

SIDE = 1024


def save(path, nodes, output, initializers=()):
    graph = helper.make_graph(
        nodes,
        "test",
        [helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, 3, SIDE, SIDE])],
        [output],
        initializer=list(initializers),
    )
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 13)])
    model.ir_version = 7
    onnx.checker.check_model(model)
    onnx.save(model, path)


def out(name, elem, shape):
    return helper.make_tensor_value_info(name, elem, shape)


def main(folder):
    mean = helper.make_node("ReduceMean", ["input"], ["output"], axes=[1], keepdims=1)
    save(f"{folder}/reduce_mean.onnx", [mean], out("output", TensorProto.FLOAT, [1, 1, SIDE, SIDE]))

    # Two outputs: the mask and another one the pipeline must compute but not use.
    mean2 = helper.make_node("ReduceMean", ["input"], ["output"], axes=[1], keepdims=1)
    extra = helper.make_node("Neg", ["output"], ["extra"])
    graph = helper.make_graph(
        [mean2, extra], "two",
        [helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, 3, SIDE, SIDE])],
        [out("extra", TensorProto.FLOAT, [1, 1, SIDE, SIDE]), out("output", TensorProto.FLOAT, [1, 1, SIDE, SIDE])])
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 13)])
    model.ir_version = 7
    onnx.save(model, f"{folder}/two_outputs.onnx")

    named = helper.make_node("ReduceMean", ["input"], ["mask"], axes=[1], keepdims=1)
    save(f"{folder}/wrong_name.onnx", [named], out("mask", TensorProto.FLOAT, [1, 1, SIDE, SIDE]))

    rank3 = helper.make_node("ReduceMean", ["input"], ["output"], axes=[1], keepdims=0)
    save(f"{folder}/wrong_rank.onnx", [rank3], out("output", TensorProto.FLOAT, [1, SIDE, SIDE]))

    shape = numpy_helper.from_array(np.array([1, 1, SIDE // 2, SIDE * 2], dtype=np.int64), "shape")
    plane_mean = helper.make_node("ReduceMean", ["input"], ["m"], axes=[1], keepdims=1)
    reshape = helper.make_node("Reshape", ["m", "shape"], ["output"])
    save(f"{folder}/wrong_plane.onnx", [plane_mean, reshape], out("output", TensorProto.FLOAT, [1, 1, SIDE // 2, SIDE * 2]),
         [shape])

    type_mean = helper.make_node("ReduceMean", ["input"], ["m"], axes=[1], keepdims=1)
    cast = helper.make_node("Cast", ["m"], ["output"], to=TensorProto.DOUBLE)
    save(f"{folder}/wrong_type.onnx", [type_mean, cast], out("output", TensorProto.DOUBLE, [1, 1, SIDE, SIDE]))

    # Values between -1.5 and -0.5 under a square root: every value is NaN.
    one = numpy_helper.from_array(np.array(1.0, dtype=np.float32), "one")
    nan_mean = helper.make_node("ReduceMean", ["input"], ["m"], axes=[1], keepdims=1)
    minus = helper.make_node("Sub", ["m", "one"], ["d"])
    root = helper.make_node("Sqrt", ["d"], ["output"])
    save(f"{folder}/nan.onnx", [nan_mean, minus, root], out("output", TensorProto.FLOAT, [1, 1, SIDE, SIDE]), [one])


if __name__ == "__main__":
    main(sys.argv[1])
