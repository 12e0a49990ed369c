// The functions of a WebAssembly module that can reach one of its waits, for
// Emscripten's ASYNCIFY_ONLY: only they carry Asyncify's code to unwind and
// rewind the stack, a fifth of the game's module otherwise.
//
//   node tools/web/asyncify-list.mjs MODULE.wasm OUT.txt WAIT...
//
// MODULE.wasm: the program linked as it is but without Asyncify, its
// function names kept (--profiling-funcs); WAIT: the names of the imports
// that wait (EM_ASYNC_JS functions). Emscripten's own analysis takes every
// call through the table, and every invoke_SIG of C++ exceptions (a call
// through the table from JavaScript), to reach every wait: it instruments
// nearly all. Here a call through the table whose function is a constant
// calls that function; any other calls only the functions of the table of
// its type whose index the program holds as a value (in its code, or in its
// data: vtables). Every function that reaches a wait by direct calls and
// such calls is listed, so the list errs only by listing too much. With
// ASYNCIFY_LIST_DEBUG set, it prints a way to a wait from each.
import { readFileSync, writeFileSync } from "node:fs";

const [modulePath, outPath, ...waits] = process.argv.slice(2);
if (!modulePath || !outPath || waits.length === 0) {
  console.error("usage: node asyncify-list.mjs MODULE.wasm OUT.txt WAIT...");
  process.exit(2);
}

const bytes = readFileSync(modulePath);
let at = 0;
const fail = (what) => {
  throw new Error(`${modulePath}: ${what} at byte ${at}`);
};
const u8 = () => bytes[at++];
const uleb = () => {
  let value = 0;
  let scale = 1;
  for (;;) {
    const b = u8();
    value += (b & 0x7f) * scale;
    scale *= 128;
    if (b < 0x80) return value;
  }
};
const sleb = () => {
  for (;;) if (u8() < 0x80) return;
};
const name = () => {
  const length = uleb();
  at += length;
  return bytes.subarray(at - length, at).toString("utf8");
};
const valueTypes = () => {
  const count = uleb();
  at += count;
  return [...bytes.subarray(at - count, at)].join(".");
};
const limits = () => {
  const flags = u8();
  uleb();
  if (flags & 1) uleb();
};
const constantExpression = () => {
  let value = null;
  if (bytes[at] === 0x41) {
    at++;
    value = 0;
    let shift = 0;
    let b;
    do {
      b = u8();
      value += (b & 0x7f) * 2 ** shift;
      shift += 7;
    } while (b >= 0x80);
    if (b & 0x40) value -= 2 ** shift;
  }
  while (bytes[at] !== 0x0b) {
    const op = u8();
    if (op === 0x41 || op === 0x42) sleb();
    else if (op === 0x23 || op === 0xd2) uleb();
    else if (op === 0x43) at += 4;
    else if (op === 0x44) at += 8;
    else if (op === 0xd0) u8();
    else fail(`constant opcode ${op}`);
  }
  at++;
  return value;
};

if (bytes.readUInt32LE(0) !== 0x6d736100) fail("not a WebAssembly module");
at = 8;
const types = [];         // "params:results" per type index
const functionTypes = []; // type index per function index, imports first
const bodies = [];        // [start, end] per defined function
const tableAt = new Map(); // the function at each index of the table
const segments = [];        // [address, bytes] of each active data segment
const names = new Map();
let importCount = 0;
while (at < bytes.length) {
  const id = u8();
  const size = uleb();
  const end = at + size;
  if (id === 1) {
    for (let n = uleb(); n > 0; --n) {
      if (u8() !== 0x60) fail("a type that is not a function's");
      types.push(`${valueTypes()}:${valueTypes()}`);
    }
  } else if (id === 2) {
    for (let n = uleb(); n > 0; --n) {
      name();
      name();
      const kind = u8();
      if (kind === 0) {
        functionTypes.push(uleb());
        importCount++;
      } else if (kind === 1) {
        u8();
        limits();
      } else if (kind === 2) {
        limits();
      } else if (kind === 3) {
        at += 2;
      } else if (kind === 4) {
        u8();
        uleb();
      } else {
        fail(`import kind ${kind}`);
      }
    }
  } else if (id === 3) {
    for (let n = uleb(); n > 0; --n) functionTypes.push(uleb());
  } else if (id === 9) {
    for (let n = uleb(); n > 0; --n) {
      const flags = uleb();
      if (flags & 2 && !(flags & 1)) uleb();                     // table index
      let index = flags & 1 ? null : constantExpression() ?? 0; // offset
      if (flags & 3) u8();                                       // element kind or type
      for (let k = uleb(); k > 0; --k) {
        let f = null;
        if (flags & 4) {
          const start = at;
          constantExpression();
          if (bytes[start] === 0xd2) {
            at = start + 1;
            f = uleb();
            at++;
          }
        } else {
          f = uleb();
        }
        if (index !== null && f !== null) tableAt.set(index, f);
        if (index !== null) index++;
      }
    }
  } else if (id === 11) {
    for (let n = uleb(); n > 0; --n) {
      const flags = uleb();
      if (flags === 2) uleb();
      const address = flags & 1 ? 0 : constantExpression();
      const length = uleb();
      segments.push([address ?? 0, bytes.subarray(at, at + length)]);
      at += length;
    }
  } else if (id === 10) {
    for (let n = uleb(); n > 0; --n) {
      const length = uleb();
      bodies.push([at, at + length]);
      at += length;
    }
  } else if (id === 0 && name() === "name") {
    while (at < end) {
      const kind = u8();
      const subEnd = uleb() + at;
      if (kind === 1) {
        for (let n = uleb(); n > 0; --n) {
          const index = uleb();
          names.set(index, name());
        }
      }
      at = subEnd;
    }
  }
  at = end;
}
if (names.size === 0) fail("no function names (link with --profiling-funcs)");

// The signature of an invoke_SIG import, in the letters Emscripten uses.
const kLetters = { v: "", i: "127", j: "126", f: "125", d: "124" };
const invokeType = (field) => {
  const letters = /^(?:legalimport\$)?invoke_([vijfd]+)$/.exec(field)?.[1];
  if (!letters) return null;
  const params = [...letters.slice(1)].map((l) => kLetters[l]).filter(Boolean).join(".");
  return `${params}:${kLetters[letters[0]]}`;
};
const arity = (type) => type.split(":").map((list) => (list === "" ? 0 : list.split(".").length));

// The calls of each defined function, read with the values on its operand
// stack followed as far as knowing which are constants: a call through the
// table (call_indirect, or an invoke_SIG import) whose function is a
// constant calls that function; any other calls any function of the table
// of its type whose index the program takes as a value, in its code or in
// its data (vtables). A constant read only as a number (an operand of
// arithmetic or a comparison, a condition, an address) is no such value.
const constants = []; // every i32.const, { value, callee }: callee when it names a call's function
const callsOf = bodies.map(([start, end]) => {
  at = start;
  for (let n = uleb(); n > 0; --n) {
    uleb();
    u8();
  }
  const calls = [];
  const stack = [];
  const frames = [{ height: 0, results: 0 }];
  const pop = () => (stack.length > frames.at(-1).height ? stack.pop() : null);
  const drop = (n) => {
    for (let k = 0; k < n; ++k) pop();
  };
  // Operands an instruction only reads as numbers (of arithmetic, a
  // comparison, a condition, an address): a constant there is no function's
  // index that the program holds.
  const use = (n) => {
    for (let k = 0; k < n; ++k) {
      const operand = pop();
      if (operand) operand.used = true;
    }
  };
  const push = (n) => {
    for (let k = 0; k < n; ++k) stack.push(null);
  };
  const stop = () => {
    stack.length = frames.at(-1).height;
  };
  const through = (type, callee) => {
    if (callee) callee.callee = true;
    calls.push(callee ? { function: tableAt.get(callee.value) ?? -1 } : { type });
  };
  while (at < end) {
    const op = u8();
    if (op === 0x10 || op === 0x12) {
      const f = uleb();
      const [params, results] = arity(types[functionTypes[f]]);
      const args = [];
      for (let k = 0; k < params; ++k) args.unshift(pop());
      push(results);
      const invoke = f < importCount ? invokeType(names.get(f) ?? "") : null;
      if (invoke !== null) through(invoke, args[0]);
      else calls.push({ function: f });
      if (op === 0x12) stop();
    } else if (op === 0x11 || op === 0x13) {
      const type = types[uleb()];
      uleb();
      const callee = pop();
      const [params, results] = arity(type);
      drop(params);
      push(results);
      through(type, callee);
      if (op === 0x13) stop();
    } else if (op === 0x02 || op === 0x03 || op === 0x04 || op === 0x06) {
      if (op === 0x04) pop();
      const b = bytes[at];
      let params = 0;
      let results = 0;
      if (b === 0x40) {
        at++;
      } else if (b >= 0x6f && b <= 0x7f) {
        at++;
        results = 1;
      } else {
        const index = uleb();
        [params, results] = arity(types[index]);
      }
      frames.push({ height: Math.max(stack.length - params, frames.at(-1).height), results });
    } else if (op === 0x05 || op === 0x07 || op === 0x19) {
      stop();
      if (op === 0x07) uleb();
    } else if (op === 0x0b || op === 0x18) {
      if (op === 0x18) uleb();
      const frame = frames.pop();
      stack.length = frame.height;
      push(frame.results);
    } else if (op === 0x00 || op === 0x0f) {
      stop();
    } else if (op === 0x0c || op === 0x08 || op === 0x09) {
      uleb();
      stop();
    } else if (op === 0x0d) {
      uleb();
      use(1);
    } else if (op === 0x0e) {
      for (let n = uleb() + 1; n > 0; --n) uleb();
      stop();
    } else if (op === 0x01) {
      // nop
    } else if (op === 0x1a) {
      pop();
    } else if (op === 0x1b || op === 0x1c) {
      if (op === 0x1c) valueTypes();
      drop(3);
      push(1);
    } else if (op === 0x20 || op === 0x23) {
      uleb();
      push(1);
    } else if (op === 0x21 || op === 0x24) {
      uleb();
      pop();
    } else if (op === 0x22 || op === 0x25) {
      uleb();
      pop();
      push(1);
    } else if (op === 0x26) {
      uleb();
      drop(2);
    } else if (op >= 0x28 && op <= 0x3e) {
      uleb();
      uleb();
      // A load reads its address; a store writes its value at its address.
      if (op > 0x35) pop();
      use(1);
      if (op <= 0x35) push(1);
    } else if (op === 0x3f) {
      u8();
      push(1);
    } else if (op === 0x40) {
      u8();
      pop();
      push(1);
    } else if (op === 0x41) {
      let value = 0;
      let shift = 0;
      let b;
      do {
        b = u8();
        value |= (b & 0x7f) << shift;
        shift += 7;
      } while (b >= 0x80 && shift < 35);
      while (b >= 0x80) b = u8();
      if (shift < 32 && b & 0x40) value |= -1 << shift;
      const constant = { value, callee: false };
      constants.push(constant);
      stack.push(constant);
    } else if (op === 0x42 || op === 0x43 || op === 0x44 || op === 0xd0) {
      if (op === 0x42) sleb();
      else at += op === 0x43 ? 4 : op === 0x44 ? 8 : 1;
      push(1);
    } else if (op === 0xd2) {
      constants.push({ value: -1, callee: false, func: uleb() });
      push(1);
    } else if (op === 0xd1 || op === 0x45 || op === 0x50 || (op >= 0x67 && op <= 0x69) ||
               (op >= 0x79 && op <= 0x7b) || (op >= 0x8b && op <= 0x91) ||
               (op >= 0x99 && op <= 0x9f) || (op >= 0xa7 && op <= 0xc4)) {
      use(1);
      push(1);
    } else if (op >= 0x46 && op <= 0xa6) {
      use(2);
      push(1);
    } else if (op === 0xfc) {
      const sub = uleb();
      if (sub <= 7) {
        pop();
        push(1);
      } else if (sub === 8 || sub === 10 || sub === 12 || sub === 14) {
        uleb();
        if (sub !== 8) uleb();
        else u8();
        drop(3);
      } else if (sub === 9 || sub === 13) {
        uleb();
      } else if (sub === 11 || sub === 17) {
        if (sub === 11) u8();
        else uleb();
        drop(3);
      } else if (sub === 15) {
        uleb();
        drop(2);
        push(1);
      } else if (sub === 16) {
        uleb();
        push(1);
      } else {
        fail(`opcode 0xfc ${sub}`);
      }
    } else {
      fail(`opcode ${op}`);
    }
  }
  return calls;
});

// The functions of the table whose index the program holds as a value.
const held = new Set();
for (const constant of constants) {
  if (constant.func !== undefined) held.add(constant.func);
  else if (!constant.callee && !constant.used && tableAt.has(constant.value)) {
    held.add(tableAt.get(constant.value));
  }
}
for (const [address, data] of segments) {
  for (let k = (4 - (address % 4)) % 4; k + 4 <= data.length; k += 4) {
    const f = tableAt.get(data.readUInt32LE(k));
    if (f !== undefined) held.add(f);
  }
}
const heldByType = new Map();
for (const f of held) {
  const type = types[functionTypes[f]];
  if (!heldByType.has(type)) heldByType.set(type, []);
  heldByType.get(type).push(f);
}

const callers = new Map();
const addCaller = (callee, caller) => {
  if (!callers.has(callee)) callers.set(callee, new Set());
  callers.get(callee).add(caller);
};
callsOf.forEach((calls, k) => {
  const caller = importCount + k;
  for (const call of calls) {
    if (call.type !== undefined) {
      for (const callee of heldByType.get(call.type) ?? []) addCaller(callee, caller);
    } else {
      addCaller(call.function, caller);
    }
  }
});

// The C++ runtime's matching of an exception's type calls only its own type
// information's virtual functions, printf's output only the stdio stream's
// own write function, and operator new only the new handler, which the
// program never sets: none calls back into the program, though their calls
// through the table have the types of functions that wait.
const kRuntimeOnly = [/^__cxxabiv1::/, /^out$/, /^operator new\(/];
const runtimeOnly = (f) => kRuntimeOnly.some((pattern) => pattern.test(names.get(f) ?? ""));

const starts = [];
for (let f = 0; f < importCount; ++f) {
  if (waits.includes(names.get(f))) starts.push(f);
}
if (starts.length !== waits.length) fail(`imports ${waits.join(", ")} not all found`);
const reaching = new Set(starts);
const queue = [...starts];
const via = new Map();
while (queue.length > 0) {
  const current = queue.pop();
  for (const caller of callers.get(current) ?? []) {
    if (!reaching.has(caller) && !runtimeOnly(caller)) {
      reaching.add(caller);
      via.set(caller, current);
      queue.push(caller);
    }
  }
}

// One name a line. Emscripten reads "." "#" "?" in these lists as " " "&"
// ",", and Binaryen splits them at commas: those characters match as "*".
const listed = [...reaching].filter((f) => f >= importCount).map((f) => {
  const found = names.get(f);
  if (found === undefined) fail(`function ${f} has no name`);
  return found.replace(/[.#?,]/g, "*");
}).sort();
writeFileSync(outPath, `${listed.join("\n")}\n`);
console.log(`${listed.length} of ${bodies.length} functions can reach ${waits.join(", ")}`);
if (process.env.ASYNCIFY_LIST_DEBUG) {
  for (const f of reaching) {
    const path = [];
    for (let g = f; g !== undefined; g = via.get(g)) path.push(names.get(g).slice(0, 60));
    console.log(path.join(" -> "));
  }
}
