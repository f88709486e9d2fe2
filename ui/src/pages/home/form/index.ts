// The function form: a modal with one field per variable of the chosen definition.
export { FunctionFormModal } from './function_form_modal';
