#!/usr/bin/env node
// Lists the folders of web/ and server/src/ that import a folder which imports them back (directly
// or through others). Exits 1 when there is any such loop, 0 otherwise.
//   node scripts/folder-cycles.mjs           both trees
//   node scripts/folder-cycles.mjs --server  server/src/ only (each tree is gated on its own)
//   node scripts/folder-cycles.mjs --web     web/ only
//   node scripts/folder-cycles.mjs --edges   also print every file-level import behind each loop
import { readFileSync, readdirSync, statSync, existsSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";

const ROOT = resolve(import.meta.dirname, "..");
const showEdges = process.argv.includes("--edges");
const serverOnly = process.argv.includes("--server");
const webOnly = process.argv.includes("--web");
const SKIP_DIRS = new Set(["node_modules", "dist", "e2e", "fixtures", "build"]);

function walk(dir, accept, out = []) {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) {
      if (!SKIP_DIRS.has(name)) walk(path, accept, out);
    } else if (accept(name)) out.push(path);
  }
  return out;
}

// Tests and test helpers may reach across folders; only the shipped code's direction counts.
const isTestFile = (path) => /\.test\.tsx?$|\/testing\//.test(path);

const TS_IMPORT =
  /(?:^|[\s;])(?:import|export)\b[^"'`;]*?from\s*["']([^"']+)["']|import\s*\(\s*["']([^"']+)["']\s*\)|^\s*import\s*["']([^"']+)["']/gm;
const TS_EXTENSIONS = ["", ".ts", ".tsx", "/index.ts", "/index.tsx"];

function resolveTs(fromFile, spec) {
  if (!spec.startsWith(".")) return null;
  const base = resolve(dirname(fromFile), spec.replace(/\?.*$/, ""));
  for (const ext of TS_EXTENSIONS) {
    const candidate = base + ext;
    if (existsSync(candidate) && statSync(candidate).isFile()) return candidate;
  }
  return null;
}

function tsEdges(treeRoot) {
  const edges = [];
  const files = walk(treeRoot, (n) => /\.(ts|tsx)$/.test(n) && !n.endsWith(".d.ts"));
  for (const file of files) {
    if (isTestFile(file)) continue;
    const text = readFileSync(file, "utf8");
    for (const m of text.matchAll(TS_IMPORT)) {
      const target = resolveTs(file, m[1] ?? m[2] ?? m[3]);
      if (target && !isTestFile(target)) edges.push([file, target]);
    }
  }
  return edges;
}

function cppEdges(srcRoot) {
  const edges = [];
  const files = walk(srcRoot, (n) => /\.(cpp|hpp|h)$/.test(n));
  for (const file of files) {
    for (const m of readFileSync(file, "utf8").matchAll(/^\s*#\s*include\s+"([^"]+)"/gm)) {
      const target = [join(srcRoot, m[1]), resolve(dirname(file), m[1])].find((p) => existsSync(p));
      if (target) edges.push([file, target]);
    }
  }
  return edges;
}

// Strongly connected components (Tarjan) of the folder graph; a component of two or more folders
// is a loop.
function loops(graph) {
  let index = 0;
  const stack = [];
  const state = new Map();
  const found = [];
  const visit = (v) => {
    state.set(v, { index, low: index, onStack: true });
    index++;
    stack.push(v);
    for (const w of graph.get(v) ?? []) {
      if (!state.has(w)) {
        visit(w);
        state.get(v).low = Math.min(state.get(v).low, state.get(w).low);
      } else if (state.get(w).onStack) {
        state.get(v).low = Math.min(state.get(v).low, state.get(w).index);
      }
    }
    if (state.get(v).low === state.get(v).index) {
      const component = [];
      let w;
      do {
        w = stack.pop();
        state.get(w).onStack = false;
        component.push(w);
      } while (w !== v);
      if (component.length > 1) found.push(component.sort());
    }
  };
  for (const v of graph.keys()) if (!state.has(v)) visit(v);
  return found;
}

function report(label, edges) {
  const folder = (f) => relative(ROOT, dirname(f));
  const graph = new Map();
  const behind = new Map();
  for (const [from, to] of edges) {
    const a = folder(from);
    const b = folder(to);
    if (a === b) continue;
    if (!graph.has(a)) graph.set(a, new Set());
    graph.get(a).add(b);
    const key = `${a} -> ${b}`;
    if (!behind.has(key)) behind.set(key, []);
    behind.get(key).push(`${relative(ROOT, from)} -> ${relative(ROOT, to)}`);
  }
  const found = loops(graph);
  if (found.length === 0) {
    console.log(`${label}: no folder imports one that imports it back (${graph.size} folders)`);
    return 0;
  }
  for (const component of found) {
    console.log(`${label}: loop between ${component.join(", ")}`);
    const members = new Set(component);
    for (const [key, files] of behind) {
      const [a, b] = key.split(" -> ");
      if (members.has(a) && members.has(b)) {
        console.log(`  ${key} (${files.length})`);
        if (showEdges) for (const f of files) console.log(`      ${f}`);
      }
    }
  }
  return found.length;
}

const failures =
  (serverOnly ? 0 : report("web", tsEdges(join(ROOT, "web")))) +
  (webOnly ? 0 : report("server/src", cppEdges(join(ROOT, "server", "src"))));
process.exit(failures > 0 ? 1 : 0);
