# The launch it times is the game itself, on the built package.
add_dependencies(bench_${name} ironhold package)
