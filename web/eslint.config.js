import js from "@eslint/js";
import tseslint from "typescript-eslint";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";

// Pure-logic folders: no React, no store, no storage. Keeps parsers and rules testable as plain values.
const pureLogic = [
  "sync/**/*.ts",
  "music/**/*.ts",
  "control/bible/**/*.ts",
  "control/export/**/*.ts",
  "control/songImport/read/**/*.ts",
  "shell/routePage.ts",
  "control/outputs/*.ts",
  "control/connect/*.ts",
  "control/media/mediaBackgrounds.ts",
  "control/media/uploadBatch.ts",
  "control/media/sendMedia.ts",
  "control/batch/*.ts",
  "cloud/**/*.ts",
];

export default tseslint.config(
  { ignores: ["dist", "node_modules", "test-results", "playwright-report", "public"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx,js,mjs}"],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    plugins: { "react-hooks": reactHooks },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "warn",
      "@typescript-eslint/no-explicit-any": "error",
      "@typescript-eslint/no-unused-vars": [
        "error",
        { argsIgnorePattern: "^_", varsIgnorePattern: "^_" },
      ],
    },
  },
  {
    files: pureLogic,
    // A worker is glue: it may store what the pure code beside it has read.
    ignores: ["**/*.test.ts", "sync/use*.ts", "**/*.worker.ts"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            {
              group: ["react", "react-dom", "react/*"],
              message: "Pure logic stays free of React.",
            },
            {
              group: ["zustand", "dexie", "**/controlStore*", "**/libraryDb*"],
              message: "Pure logic never touches the store or storage.",
            },
          ],
        },
      ],
    },
  },
);
