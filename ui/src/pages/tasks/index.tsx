import { MainLayout } from '../frame';

// The task list arrives with the tasks page's own work.
export default function TasksPage() {
  return <MainLayout />;
}
