import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// The layers, lowest first. A module may import only from its own layer or a lower one.
const LAYERS = ['bridge', 'lib', 'state', 'tasks', 'pages'];

function layer_rule(layer) {
  const higher = LAYERS.slice(LAYERS.indexOf(layer) + 1);
  return {
    files: [`src/${layer}/**/*.{ts,tsx}`],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              regex: `(^|/)(${higher.join('|')}|main|router)(/|$)`,
              message: `The ${layer} layer imports only from its own layer or those below it (${LAYERS.join(' -> ')}).`,
            },
          ],
        },
      ],
    },
  };
}

// Text from files, definitions, translations or downloads is never parsed as HTML.
const NO_HTML_INSERTION = [
  { selector: "JSXAttribute[name.name='dangerouslySetInnerHTML']", message: 'Render text, never HTML.' },
  { selector: "MemberExpression[property.name=/^(innerHTML|outerHTML|insertAdjacentHTML)$/]", message: 'Render text, never HTML.' },
  { selector: "CallExpression[callee.object.name='document'][callee.property.name=/^write(ln)?$/]", message: 'Render text, never HTML.' },
];

const NO_SHELL_GLOBAL = {
  selector: "MemberExpression[property.name='__TREVANQUIL__'], Identifier[name='__TREVANQUIL__']",
  message: 'Only src/bridge/shell.ts talks to the shell.',
};

export default tseslint.config(
  { ignores: ['dist', 'node_modules'] },
  js.configs.recommended,
  ...tseslint.configs.strict,
  {
    files: ['**/*.{ts,tsx,js}'],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      'no-restricted-syntax': ['error', ...NO_HTML_INSERTION, NO_SHELL_GLOBAL],
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
    },
  },
  {
    // The bridge's shell module and the stand-in that tests inject are the two that name the global.
    files: ['src/bridge/shell.ts', 'src/bridge/*.test.ts', 'tests/**/*.ts'],
    rules: { 'no-restricted-syntax': ['error', ...NO_HTML_INSERTION] },
  },
  ...LAYERS.slice(0, -1).map(layer_rule),
);
